// Writing the trie and the topics as a compiled thesaurus, and reading the file back.

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/streams.h"
#include "host/core/text_functions.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "thescompiler/thesaurus_compiler.h"
#include "thescompiler/trie_walk.h"

namespace lx::thesc {

namespace {

// The names of the four word lists, in the order Nouns, Verbs, Adjectives, Adverbs; they are used
// only in the list-size message.
const char* const kListNames[4] = {"nouns", "verbs", "adjectives", "adverbs"};

}  // namespace

// FixedField pads or cuts each field, so the comment and the date always sit at the same offsets,
// and the whole banner comes out exactly thr::kHeaderSize bytes long.
std::string ThesaurusCompiler::header() const {
  // Banner: a 42-character title, two 16-character lines and an empty line (82 bytes).
  std::string h = FixedField("LORVEX 1.0 Compiled Thesaurus thescompiler", 42) + "\r\n" + FixedField("lxpack", 16) +
                  "\r\n" + FixedField("thescompiler", 16) + "\r\n\r\n";
  // A comment or date longer than its field is cut, so that every field stays in place.
  h += FixedField(Comment, thr::kCommentSize) + "\r\n";
  // An empty Timestamp takes the current local time at each call.
  h += FixedField(Timestamp.empty() ? NowText() : Timestamp, thr::kDateSize) + "\r\n";
  h.push_back('\x1A');
  return FixedField(h, thr::kHeaderSize);
}

// Climbs from a node towards the root, removing parent references on the way. The climb stops at
// word ends and raised nodes, which keep theirs, and at nodes already cleared, so each node's
// parents are pushed at most once.
void ThesaurusCompiler::clear_reverse_reference(NodeId id) {
  std::vector<NodeId> stack{id};
  while (!stack.empty()) {
    TrieNode& n = nodes_[stack.back()];
    stack.pop_back();
    // A node already cleared has sent the climb on to its parents before.
    if (n.EndOfWord || n.Raised || !n.HasParent) continue;
    n.HasParent = false;
    stack.insert(stack.end(), n.Parents.begin(), n.Parents.end());
  }
}

// Every node keeps a parent reference except the root and the nodes of raised words'
// tails, which no upward walk ever starts from.
void ThesaurusCompiler::mark_reverse_references() {
  status("Marking Nodes Unseen...");
  mark_unseen();
  status("Marking Reverse References...");
  // In the first pass, every node reached from the root gets HasParent and the root gets none.
  // reached keeps a node shared by several parents from being walked twice.
  std::vector<bool> reached(nodes_.size());
  walk(
      nodes_, kRoot,
      [&](NodeId id) {
        if (reached[id]) return false;
        reached[id] = true;
        nodes_[id].HasParent = id != kRoot;
        return true;
      },
      [](NodeId) {});
  status("Eliminating Un-needed Reverse References...");
  walk(
      nodes_, kRoot,
      [&](NodeId id) {
        // In the second pass, Seen lets each shared node be visited once. leave runs after a
        // node's children are done, so a dead-end leaf clears the chain of non-word nodes above
        // it.
        if (nodes_[id].Seen) return false;
        nodes_[id].Seen = true;
        tick();
        return true;
      },
      [&](NodeId id) {
        const TrieNode& n = nodes_[id];
        if (n.Children.empty() && !n.EndOfWord && !n.Raised) clear_reverse_reference(id);
      });
}

// The nodes in the order of the node table: depth first, each shared node once.
std::vector<NodeId> ThesaurusCompiler::write_order() {
  // A node joins the order the first time it is reached, so a tail shared by several parents gets
  // one table position. The linking records are written in the same order.
  mark_unseen();
  std::vector<NodeId> order;
  order.reserve(node_count_ + 1);
  walk(
      nodes_, kRoot,
      [&](NodeId id) {
        if (nodes_[id].Seen) return false;
        nodes_[id].Seen = true;
        order.push_back(id);
        return true;
      },
      [](NodeId) {});
  return order;
}

// Gives the byte length of a node's linking record as the second write loop emits it. That is a
// count byte unless there is exactly one child, two bytes per child, two for a kept parent
// reference, and for a word end or raised node a link-count byte plus two per link. For example,
// three children, a parent and two links give 1 + 6 + 2 + 1 + 4 = 14, and one child alone gives 2.
std::uint32_t ThesaurusCompiler::record_size(const TrieNode& n) const {
  const auto children = std::uint32_t(n.Children.size());
  std::uint32_t size = (children == 1 ? 0 : 1) + 2 * children;
  if (n.HasParent && !n.Parents.empty()) size += 2;
  if (n.EndOfWord || n.Raised) size += 1 + 2 * std::uint32_t(n.Links.size());
  return size;
}

std::string ThesaurusCompiler::LimitExceeded() {
  if (!loaded_) return {};
  // This runs first because the HasParent it decides changes record_size, and so the link data
  // size checked below.
  mark_reverse_references();
  if (topics_.size() > thr::kMaxEntries)
    return "the source has " + std::to_string(topics_.size()) + " entries; a thesaurus file holds at most " +
           std::to_string(thr::kMaxEntries) + ".";
  const std::vector<NodeId> order = write_order();
  // The larger of the nodes reached and node_count_ is taken, since node_count_ is the count the
  // file's node field carries.
  const std::uint64_t nodes = std::max<std::uint64_t>(order.size(), node_count_);
  if (nodes > thr::kMaxNodes)
    return std::to_string(nodes) + " nodes remain; a thesaurus file holds at most " + std::to_string(thr::kMaxNodes) +
           " nodes.";
  const auto bad_number = [](std::uint32_t number) {
    return "node number " + std::to_string(number) +
           " does not fit in 16 bits; the nodes must be re-indexed before writing.";
  };
  std::uint64_t link_size = 0;
  for (const NodeId id : order) {
    const TrieNode& n = nodes_[id];
    // Numbers are written in 16 bits, so a number at or above kMaxNodes would be cut and would
    // point at another node.
    if (n.Number >= thr::kMaxNodes) return bad_number(n.Number);
    if (n.Children.size() > thr::kMaxChildren)
      return "a node after \"" + WordOf(id) + "\" has " + std::to_string(n.Children.size()) +
             " children; a node has at most " + std::to_string(thr::kMaxChildren) + ".";
    if (n.Links.size() > thr::kMaxLinks)
      return "the word \"" + WordOf(id) + "\" has " + std::to_string(n.Links.size()) +
             " entry links; a word has at most " + std::to_string(thr::kMaxLinks) + ".";
    link_size += record_size(n);
  }
  if (link_size > thr::kMaxLinkDataSize)
    return "the node linking records take " + std::to_string(link_size) + " bytes; they must stay under " +
           std::to_string(thr::kMaxLinkDataSize + 1) + ".";
  std::uint64_t indexing = 0;
  for (const ContextTopic& t : topics_) {
    if (t.TopicNumber >= thr::kMaxNodes) return bad_number(t.TopicNumber);
    const std::vector<std::uint32_t>* lists[4] = {&t.Nouns, &t.Verbs, &t.Adjectives, &t.Adverbs};
    for (int k = 0; k < 4; ++k) {
      if (lists[k]->size() > thr::kMaxListSize)
        return "the entry \"" + WordOf(t.TopicNumber < nodes_.size() ? t.TopicNumber : kRoot) + "\" lists " +
               std::to_string(lists[k]->size()) + " " + kListNames[k] + "; an entry lists at most " +
               std::to_string(thr::kMaxListSize) + " of each.";
      for (const std::uint32_t number : *lists[k])
        if (number >= thr::kMaxNodes) return bad_number(number);
      indexing += 2 * lists[k]->size();
    }
  }
  // Indexing offsets are written as 32-bit values, which is why this bound applies.
  if (indexing > 0xFFFFFFFFu)
    return "the entries' word lists take " + std::to_string(indexing) + " bytes; at most 4294967295 fit.";
  return {};
}

std::string ThesaurusCompiler::BuildFile() {
  if (!loaded_) return {};
  if (const std::string why = LimitExceeded(); !why.empty())
    throw Exception("The thesaurus does not fit the file format: " + why + " No file written.");
  std::string out = header();
  AppendLE32(out, node_count_);

  // running is the offset of each node's record in the linking data, packed into the node's table
  // word with its letter and flags. For example, records of 14 and 2 bytes put the third node's
  // record at 16.
  std::uint32_t running = 0;
  status("Marking Nodes Unseen...");
  status("Writing Nodes...");
  const std::vector<NodeId> order = write_order();
  for (const NodeId id : order) {
    const TrieNode& n = nodes_[id];
    std::uint32_t word = running | std::uint32_t(std::uint8_t(n.Letter)) << thr::kLetterShift;
    if (n.EndOfWord) word |= thr::kEndOfWord;
    if (n.Raised) word |= thr::kRaised;
    if (n.HasParent) word |= thr::kHasParent;
    if (n.Children.size() == 1) word |= thr::kSingleChild;
    AppendLE32(out, word);
    running += record_size(n);
    tick();
  }
  log("Written Nodes: " + std::to_string(node_count_));
  // The total size of the linking data is written before the records themselves.
  AppendLE32(out, running);

  running = 0;
  status("Marking Nodes Unseen...");
  status("Writing Node Linking Records...");
  for (const NodeId id : order) {
    const TrieNode& n = nodes_[id];
    // A single child gets no count byte, because the kSingleChild flag in the table word stands
    // for it; this matches record_size.
    if (n.Children.size() != 1) out.push_back(char(n.Children.size()));
    for (const NodeId c : n.Children) AppendLE16(out, std::uint16_t(nodes_[c].Number));
    // Only the first parent is stored; after tails are shared, a node may have more.
    if (n.HasParent && !n.Parents.empty()) AppendLE16(out, std::uint16_t(nodes_[n.Parents.front()].Number));
    if (n.EndOfWord || n.Raised) {
      out.push_back(char(n.Links.size()));
      for (const std::uint16_t v : n.Links) AppendLE16(out, v);
    }
    running += record_size(n);
    tick();
  }
  log("Node Linking Size: " + std::to_string(running));

  status("Writing Master Index...");
  // The count fits in 16 bits because LimitExceeded rejects more than kMaxEntries topics.
  const auto entries = std::uint16_t(topics_.size());
  log("Indexing Count: " + std::to_string(entries));
  AppendLE16(out, entries);
  running = 0;
  for (const ContextTopic& t : topics_) {
    AppendLE16(out, std::uint16_t(t.TopicNumber));
    AppendLE16(out, std::uint16_t(t.Nouns.size()));
    AppendLE16(out, std::uint16_t(t.Verbs.size()));
    AppendLE16(out, std::uint16_t(t.Adjectives.size()));
    AppendLE16(out, std::uint16_t(t.Adverbs.size()));
    // This is each entry's start in the indexing data, two bytes per listed node number. For
    // example, an entry with 3 nouns and 1 verb puts the next entry 8 bytes later.
    AppendLE32(out, running);
    running += 2 * std::uint32_t(t.Nouns.size() + t.Verbs.size() + t.Adjectives.size() + t.Adverbs.size());
  }
  AppendLE32(out, running);

  running = 0;
  status("Writing Indexing Information...");
  for (const ContextTopic& t : topics_) {
    for (const auto* list : {&t.Nouns, &t.Verbs, &t.Adjectives, &t.Adverbs})
      for (const std::uint32_t number : *list) AppendLE16(out, std::uint16_t(number));
    running += 2 * std::uint32_t(t.Nouns.size() + t.Verbs.size() + t.Adjectives.size() + t.Adverbs.size());
    tick();
  }
  log("Indexing Length: " + std::to_string(running));
  return out;
}

// The whole file is built in memory first, so a limit error writes nothing, and end_step runs on
// both the normal and the error path.
void ThesaurusCompiler::WriteFile() {
  if (!loaded_) return;
  log("");
  start_step(node_count_);
  try {
    const std::string bytes = BuildFile();
    WriteFileAtomically(ThesaurusOutputPath(OutFileName), bytes);
  } catch (...) {
    end_step();
    throw;
  }
  status("Done.");
  end_step();
}

// Reads the written file into throwaway buffers only to see that it loads. "Done." is logged
// either way, and a read error is passed on.
void ThesaurusCompiler::TestLoad() {
  log("Start...");
  try {
    ThesaurusBuffers buffers;
    ReadThesaurusFile(ThesaurusFilePath(ThesaurusOutputPath(OutFileName)), buffers);
  } catch (...) {
    log("Done.");
    throw;
  }
  log("Done.");
}

}  // namespace lx::thesc
