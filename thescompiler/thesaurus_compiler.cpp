/*
 * Builds a letter trie from thesaurus source text and shrinks it for writing. Loading inserts each
 * record's topic and its words by part of speech, giving every word end a link of record base plus
 * part code, and each topic lists the node Numbers of its words. PrepareForWriting runs fixed
 * passes: repeats are removed, unshared word tails are raised to their first node, equal tails are
 * merged level by level, and nodes are renumbered in walk order. Raising and renumbering only
 * queue renames on the topics their links name, and each ReReference that follows applies them.
 * Every pass does nothing until a trie is loaded.
 */
#include "thescompiler/thesaurus_compiler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "thescompiler/trie_walk.h"

namespace lx::thesc {

namespace {

bool blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Lines of the source ending at CR LF, LF or CR; a 0x1A byte ends the text. Lines in
// UTF-8 are converted, characters the code page lacks becoming a byte that is never part
// of a word; the encoding is decided line by line, and lines that are not UTF-8 in a
// source that holds UTF-8 are named in the log.
std::vector<std::string> source_lines(std::string_view text, const std::function<void(const std::string&)>& log) {
  std::vector<std::string> lines;
  ForEachWordFileLine(
      BeforeEofMark(text),
      [&](std::string_view line, bool utf8, std::size_t) {
        // Every line gets an entry, empty ones included, so the indices follow the source's line
        // order.
        std::string& out = lines.emplace_back();
        if (!utf8) {
          out.assign(line);
          return;
        }
        char32_t cp;
        // Each UTF-8 sequence becomes one code page byte; DecodeUtf8 returns how many bytes it
        // used.
        for (std::size_t k = 0; k < line.size();) {
          k += DecodeUtf8(line, k, cp);
          out.push_back(Cp1252CharOrUnmapped(cp));
        }
      },
      log);
  return lines;
}

// Part of speech set by a type specifier line, or -1 when it names none.
int specified_type(std::string_view line) {
  // Column 16 is checked before column 18, so a line with N or V there is a noun or verb whatever
  // column 18 holds.
  if (line.size() > 16 && line[16] == 'N') return thr::kNoun;
  if (line.size() > 16 && line[16] == 'V') return thr::kVerb;
  if (line.size() > 18 && line[18] == 'J') return thr::kAdjective;
  if (line.size() > 18 && line[18] == 'V') return thr::kAdverb;
  return -1;
}

// The log line for a word or topic longer than the format holds; empty when it fits.
std::string overlong(std::string_view what, std::string_view word, std::string_view removed) {
  // The message shows only the first 40 characters of the word, so a long word is cut short in the
  // log.
  if (word.size() <= thr::kMaxWordLength) return {};
  return "Error:  " + std::string(what) + " has " + std::to_string(word.size()) + " characters (at most " +
         std::to_string(thr::kMaxWordLength) + " allowed): " + std::string(word.substr(0, 40)) + "...  " +
         std::string(removed) + " from thesaurus.";
}

std::vector<std::uint32_t>& list_of(ContextTopic& t, int code) {
  switch (code) {
    case thr::kNoun: return t.Nouns;
    case thr::kVerb: return t.Verbs;
    case thr::kAdjective: return t.Adjectives;
    default: return t.Adverbs;
  }
}

// Removes every value equal to an earlier one, keeping the order; returns how many went.
// seen has room for every value and is left all false.
template <class T>
std::size_t remove_repeats(std::vector<T>& list, std::vector<bool>& seen) {
  // Example: 7 3 7 3 9 becomes 7 3 9 and 2 is returned; only kept values were set in seen, so
  // clearing them leaves it all false again.
  std::size_t kept = 0;
  for (const T v : list) {
    if (v >= seen.size()) seen.resize(std::size_t(v) + 1);
    if (seen[v]) continue;
    seen[v] = true;
    list[kept++] = v;
  }
  const std::size_t removed = list.size() - kept;
  list.resize(kept);
  for (const T v : list) seen[v] = false;
  return removed;
}

}  // namespace

void ThesaurusCompiler::start_step(std::uint64_t total) {
  // Each pass starts its own progress count from zero against the given total.
  progress_ = {0, total};
  sink_.OperationStarted();
}

void ThesaurusCompiler::end_step() {
  sink_.OperationEnded();
  sink_.ProcessMessages();
}

void ThesaurusCompiler::FullyAutomatic() {
  LoadTrie();
  PrepareForWriting();
  WriteFile();
  UnloadTrie();
}

void ThesaurusCompiler::PrepareForWriting() {
  // ReReference follows RaiseNodes and follows ReIndex to apply the renames each of them queued;
  // AssignHeights comes before Optimize, which picks nodes by height.
  KillDuplicates();
  RaiseNodes();
  ReReference();
  AssignHeights();
  Optimize();
  ReIndex();
  ReReference();
}

// ---- Loading -------------------------------------------------------------------------

NodeId ThesaurusCompiler::new_node(NodeId parent, char letter) {
  // The id is the node's index in nodes_; Number is a separate count from 1 that the topic lists
  // hold and that ReIndex later rewrites.
  const auto id = NodeId(nodes_.size());
  TrieNode& n = nodes_.emplace_back();
  n.Letter = letter;
  n.Number = ++node_count_;
  n.Parents.push_back(parent);
  nodes_[parent].Children.push_back(id);
  return id;
}

// Words share the nodes of their common prefix; inserting a word again adds its link again, which
// KillDuplicates later removes.
std::uint32_t ThesaurusCompiler::insert_word(std::string_view word, std::uint16_t link) {
  NodeId at = kRoot;
  for (const char c : word) {
    const auto& children = nodes_[at].Children;
    const auto it = std::find_if(children.begin(), children.end(), [&](NodeId k) { return nodes_[k].Letter == c; });
    at = it != children.end() ? *it : new_node(at, c);
  }
  nodes_[at].EndOfWord = true;
  nodes_[at].Links.push_back(link);
  return nodes_[at].Number;
}

void ThesaurusCompiler::read_records(std::string_view text) {
  const std::vector<std::string> lines = source_lines(text, [this](const std::string& line) { log(line); });
  int type = -1;  // carries over from record to record
  std::uint16_t base = 0;
  progress_.total = lines.size();
  for (std::size_t i = 1; i < lines.size();) {
    const std::string& topic = lines[i++];
    progress_.counter = i;
    if (blank(topic)) continue;
    std::vector<std::string_view> words[5];
    for (; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // A line starting with # ends the record, and i moves past it to the next topic.
      if (!line.empty() && line[0] == '#') {
        ++i;
        break;
      }
      if (blank(line)) continue;
      if (line[0] == '*') {
        const int t = specified_type(line);
        if (t < 0)
          log("FILE FORMAT ERROR: No Type Specifier");
        else
          type = t;
      } else if (type > 0) {
        if (const std::string refused = overlong("Word", line, "removed"); !refused.empty())
          log(refused);
        else
          words[type].push_back(line);
      }
    }
    // A topic too long for the format has no node to name its entry: the record goes.
    if (const std::string refused = overlong("Topic", topic, "record removed"); !refused.empty()) {
      log(refused);
      continue;
    }
    ContextTopic entry;
    // The topic is stored in lower case under link base, while words keep their case under base
    // plus their part code; record 0 uses links 0 to 4 and record 1 uses 5 to 9, so link / 5 is
    // the record's index.
    entry.TopicNumber = insert_word(AsciiLowerCase(topic), base);
    for (int code = thr::kNoun; code <= thr::kAdverb; ++code)
      for (const std::string_view w : words[code])
        list_of(entry, code).push_back(insert_word(w, std::uint16_t(base + code)));
    topics_.push_back(std::move(entry));
    base = std::uint16_t(base + 5);  // link values are 16 bits wide
    status(topic + " N:" + std::to_string(words[1].size()) + " V:" + std::to_string(words[2].size()) +
           " Adj:" + std::to_string(words[3].size()) + " Adv:" + std::to_string(words[4].size()));
    sink_.ProcessMessages();
  }
}

void ThesaurusCompiler::begin_trie() {
  // The root is the only node, so it sits at kRoot; its letter never becomes part of a word,
  // because WordOf stops at the root.
  nodes_.assign(1, TrieNode{});
  nodes_[kRoot].Letter = '!';
  topics_.clear();
  node_count_ = 0;
  loaded_ = true;
}

void ThesaurusCompiler::LoadSource(std::string_view text) {
  // A second load while loaded is ignored; UnloadTrie must come first.
  if (loaded_) return;
  start_step(0);
  begin_trie();
  read_records(text);
  status("Word List Loaded.");
  log(std::to_string(node_count_) + " TRIE Nodes Loaded.");
  log(std::to_string(topics_.size()) + " Context Topics Loaded.");
  end_step();
}

void ThesaurusCompiler::LoadTrie() {
  if (loaded_) return;
  if (FileExists(InFileName)) {
    std::string bytes;
    try {
      bytes = ReadFileBytes(InFileName);
    } catch (const Exception& e) {
      // A read failure is raised again as EInOutError, with the cause in its message.
      throw EInOutError(std::string("Cannot read the thesaurus source: ") + e.what());
    }
    LoadSource(bytes);
    return;
  }
  // A missing file still leaves an empty trie loaded, so the later passes run and find nothing.
  start_step(0);
  begin_trie();
  log("File Not Found.");
  log("0 TRIE Nodes Loaded.");
  log("0 Context Topics Loaded.");
  end_step();
}

// ---- Duplicates, raising, re-referencing ---------------------------------------------

void ThesaurusCompiler::KillDuplicates() {
  if (!loaded_) return;
  status("Killing Duplicate References...");
  start_step(node_count_);
  std::uint64_t removed = 0, total = 0, with_links = 0;
  std::size_t most = 0;
  // Room for every 16-bit link value, so remove_repeats never has to grow it.
  std::vector<bool> seen(0x10000);
  // The statistics count the links of a node before its repeats go.
  walk(
      nodes_, kRoot,
      [&](NodeId id) {
        TrieNode& n = nodes_[id];
        total += n.Links.size();
        with_links += n.Links.empty() ? 0 : 1;
        most = std::max(most, n.Links.size());
        removed += remove_repeats(n.Links, seen);
        tick();
        return true;
      },
      [](NodeId) {});
  log(std::to_string(removed) + " Duplicate Tree References Removed.");
  log("Max Node Links:         " + std::to_string(most));
  log("Total Node Links:       " + std::to_string(total));
  log("Total Nodes With Links: " + std::to_string(with_links));
  removed = 0;
  // Topic lists hold node Numbers from 1 to node_count_, hence the size.
  seen.assign(node_count_ + 1, false);
  for (ContextTopic& t : topics_) {
    for (int code = thr::kNoun; code <= thr::kAdverb; ++code) removed += remove_repeats(list_of(t, code), seen);
    tick();
  }
  log(std::to_string(removed) + " Duplicate Indexing References Removed.");
  status("Duplicate References Killed.");
  end_step();
}

void ThesaurusCompiler::queue_rename(std::uint16_t link, std::uint32_t old_number, std::uint32_t new_number) {
  // Links are record base plus part code, with the base stepping by 5, so link / 5 is the topic's
  // index: links 10 to 14 name topic 2.
  const std::size_t topic = link / 5;
  if (topic >= topics_.size()) return;  // only a link value cut to 16 bits can point past the topics
  topics_[topic].OldNumbers.push_back(old_number);
  topics_[topic].NewNumbers.push_back(new_number);
}

void ThesaurusCompiler::RaiseNodes() {
  if (!loaded_) return;
  status("Raising Word Nodes...");
  start_step(node_count_);
  std::uint64_t raised = 0;
  walk(
      nodes_, kRoot,
      [&](NodeId id) {
        tick();
        TrieNode& leaf = nodes_[id];
        // Only leaves that end a word are raised; the climb stops below the root, a branching
        // node, a word end or an already raised node. Example: with cat and catalog, the leaf g
        // climbs to the a after t, which then holds the word's links.
        if (id == kRoot || !leaf.Children.empty() || !leaf.EndOfWord) return true;
        NodeId q = id;
        for (;;) {
          const NodeId p = nodes_[q].Parents.front();
          const TrieNode& pn = nodes_[p];
          if (p == kRoot || pn.Children.size() != 1 || pn.EndOfWord || pn.Raised) break;
          q = p;
        }
        if (q == id) return true;
        ++raised;
        TrieNode& top = nodes_[q];
        // Each topic that linked to the leaf is asked to change its reference from the leaf's
        // Number to the top's; ReReference applies this.
        for (const std::uint16_t v : leaf.Links) queue_rename(v, leaf.Number, top.Number);
        top.Links.insert(top.Links.end(), leaf.Links.begin(), leaf.Links.end());
        leaf.Links.clear();
        top.Raised = true;
        // The chain below the top stays in the trie without a word end, so Optimize can share it
        // and WordOf can read it back.
        leaf.EndOfWord = false;
        return true;
      },
      [](NodeId) {});
  status("Word Nodes Raised.");
  log(std::to_string(raised) + " Word Nodes Propogated Up Tree.");
  end_step();
}

void ThesaurusCompiler::ReReference() {
  if (!loaded_) return;
  status("Updating Indexing Information...");
  start_step(topics_.size());
  std::uint64_t most[4] = {}, total[4] = {};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> renames;
  for (ContextTopic& t : topics_) {
    for (int code = thr::kNoun; code <= thr::kAdverb; ++code) total[code - 1] += list_of(t, code).size();
    if (!t.OldNumbers.empty()) {
      for (int code = thr::kNoun; code <= thr::kAdverb; ++code)
        most[code - 1] = std::max<std::uint64_t>(most[code - 1], list_of(t, code).size());
      // The first rename queued for an old number wins; every number is judged by the
      // value it had before this pass, so none is renamed twice.
      renames.clear();
      for (std::size_t k = 0; k < t.OldNumbers.size(); ++k) renames.emplace_back(t.OldNumbers[k], t.NewNumbers[k]);
      // Example: renames 5 to 2 and then 5 to 3 are queued; the stable sort keeps 5 to 2 first,
      // lower_bound lands on it, and 5 becomes 2.
      std::stable_sort(renames.begin(), renames.end(), [](auto& a, auto& b) { return a.first < b.first; });
      const auto rename = [&](std::uint32_t& number) {
        const auto it = std::lower_bound(renames.begin(), renames.end(), number,
                                         [](auto& r, std::uint32_t v) { return r.first < v; });
        if (it != renames.end() && it->first == number) number = it->second;
      };
      for (int code = thr::kNoun; code <= thr::kAdverb; ++code)
        for (std::uint32_t& number : list_of(t, code)) rename(number);
      rename(t.TopicNumber);
      // Emptied so that the next ReReference applies only renames queued after this one.
      t.OldNumbers.clear();
      t.NewNumbers.clear();
    }
    tick();
  }
  const char* labels[4] = {"Max Nouns:      ", "Max Verbs:      ", "Max Adjectives: ", "Max Adverbs:    "};
  for (int k = 0; k < 4; ++k) log(labels[k] + std::to_string(most[k]) + "  Total: " + std::to_string(total[k]));
  status("Indexing Updated.");
  end_step();
}

// ---- Heights and optimisation --------------------------------------------------------

void ThesaurusCompiler::AssignHeights() {
  if (!loaded_) return;
  status("Assigning Tree Heights...");
  start_step(node_count_);
  // Merged nodes have several parents; done keeps a shared subtree from being walked twice, and
  // its height is reused.
  std::vector<bool> done(nodes_.size());
  walk(
      nodes_, kRoot, [&](NodeId id) { return !done[id]; },
      [&](NodeId id) {
        // Height is one more than the tallest child, so a leaf is 1 and the root is the longest
        // word's length plus one.
        TrieNode& n = nodes_[id];
        std::uint32_t h = 0;
        for (const NodeId c : n.Children) h = std::max(h, nodes_[c].Height);
        n.Height = h + 1;
        done[id] = true;
        tick();
      });
  status("Tree Heights Assigned.");
  end_step();
}

void ThesaurusCompiler::mark_unseen() {
  for (TrieNode& n : nodes_) n.Seen = false;
}

void ThesaurusCompiler::free_subtree(NodeId id) {
  std::vector<NodeId> stack{id};
  while (!stack.empty()) {
    const NodeId x = stack.back();
    stack.pop_back();
    TrieNode& n = nodes_[x];
    // A node reached through a second parent may already have been freed.
    if (!n.Alive) continue;
    for (const NodeId p : n.Parents) {
      auto& siblings = nodes_[p].Children;
      if (const auto it = std::find(siblings.begin(), siblings.end(), x); it != siblings.end()) siblings.erase(it);
    }
    for (auto it = n.Children.rbegin(); it != n.Children.rend(); ++it) stack.push_back(*it);
    // The slot stays in nodes_ so that other ids remain valid; it is only marked dead.
    n = TrieNode{};
    n.Alive = false;
    --node_count_;
    tick();
  }
}

void ThesaurusCompiler::merge_nodes(NodeId keep, NodeId drop) {
  const NodeId p = nodes_[drop].Parents.front();
  auto& children = nodes_[p].Children;
  if (const auto it = std::find(children.begin(), children.end(), drop); it != children.end()) children.erase(it);
  // drop's parent link is cleared first so that free_subtree does not search p's children again;
  // keep then takes drop's place under p.
  nodes_[drop].Parents.clear();
  free_subtree(drop);
  nodes_[p].Children.push_back(keep);
  nodes_[keep].Parents.push_back(p);
}

void ThesaurusCompiler::Optimize() {
  if (!loaded_) return;
  start_step(node_count_);
  mark_unseen();
  const std::uint32_t start = node_count_;
  std::vector<NodeId> pointers;
  std::unordered_map<std::string, std::size_t> group_of;
  std::vector<std::vector<NodeId>> groups;
  std::string key;
  // Two nodes are equal exactly when both start unmarked chains of single children that
  // spell the same letters down to an unmarked leaf; the letters are the key.
  const auto tail_key = [&](NodeId id) {
    key.clear();
    for (;;) {
      const TrieNode& n = nodes_[id];
      if (n.EndOfWord || n.Raised || n.Children.size() > 1) return false;
      key.push_back(n.Letter);
      if (n.Children.empty()) return true;
      id = n.Children.front();
    }
  };
  // Levels run from the root's children down to the leaves, so a tail merged at a high level frees
  // its lower nodes before their level is reached.
  for (std::int64_t level = std::int64_t(nodes_[kRoot].Height) - 1; level >= 1; --level) {
    const auto L = std::uint32_t(level);
    pointers.clear();
    walk(
        nodes_, kRoot,
        [&](NodeId id) {
          TrieNode& n = nodes_[id];
          if (n.Height < L) return false;
          if (n.Height == L && !n.Seen) {
            n.Seen = true;
            pointers.push_back(id);
          }
          tick();
          // Only nodes taller than L are entered, and Seen lists a node shared by several parents
          // once.
          return n.Height > L;
        },
        [](NodeId) {});
    status("Comparing Nodes for Optimization:  Length: " + std::to_string(L) +
           " Pointer List Length: " + std::to_string(pointers.size()));
    const std::uint32_t before = node_count_;
    // The pointer list is worked from its front: its first node takes every later equal
    // node in list order, then leaves the list. Grouping by key in order of first
    // appearance makes the same merges in the same order.
    group_of.clear();
    groups.clear();
    for (const NodeId id : pointers) {
      if (!tail_key(id)) continue;
      const auto [it, added] = group_of.try_emplace(key, groups.size());
      if (added) groups.emplace_back();
      groups[it->second].push_back(id);
    }
    for (const auto& g : groups)
      for (std::size_t i = 1; i < g.size(); ++i) merge_nodes(g[0], g[i]);
    log("Tree Depth: " + std::to_string(L) + " PL Len: " + std::to_string(pointers.size()) +
        " Removed: " + std::to_string(before - node_count_));
  }
  const std::uint32_t removed = start - node_count_;
  // Rounded to the nearest percent: 3 of 8 nodes removed gives 37.5, shown as 38.
  const std::uint64_t percent = start == 0 ? 0 : std::uint64_t(std::llround(double(removed) / double(start) * 100.0));
  log("");
  log("Removed TOTAL: " + std::to_string(removed) + " Nodes   (" + std::to_string(percent) + "%)");
  log(std::to_string(node_count_) + " Nodes Remain.   Optimization Complete.");
  status("Done.");
  end_step();
}

void ThesaurusCompiler::ReIndex() {
  if (!loaded_) return;
  status("Updating Indexing Information...");
  start_step(node_count_);
  // Seen gives a shared node one number; numbering starts at 0 in walk order, and node_count_ ends
  // as the count of nodes reached.
  mark_unseen();
  node_count_ = 0;
  walk(
      nodes_, kRoot,
      [&](NodeId id) {
        TrieNode& n = nodes_[id];
        if (n.Seen) return false;
        // Renames are queued before the Number changes, so the next ReReference can map old
        // numbers to new ones.
        for (const std::uint16_t v : n.Links) queue_rename(v, n.Number, node_count_);
        n.Number = node_count_++;
        n.Seen = true;
        tick();
        return true;
      },
      [](NodeId) {});
  end_step();
}

void ThesaurusCompiler::UnloadTrie() {
  if (!loaded_) return;
  status("Unloading Word List");
  nodes_.clear();
  nodes_.shrink_to_fit();
  topics_.clear();
  topics_.shrink_to_fit();
  node_count_ = 0;
  loaded_ = false;
  status("Word List Unloaded");
}

// ---- Looking at the trie -------------------------------------------------------------

NodeId ThesaurusCompiler::FindNode(std::string_view word) const {
  // Returns the node the letters reach, whether it ends a word or not; kNoNode when nothing is
  // loaded or a letter has no child.
  if (!loaded_) return kNoNode;
  NodeId at = kRoot;
  for (const char c : word) {
    const auto& children = nodes_[at].Children;
    const auto it = std::find_if(children.begin(), children.end(), [&](NodeId k) { return nodes_[k].Letter == c; });
    if (it == children.end()) return kNoNode;
    at = *it;
  }
  return at;
}

std::string ThesaurusCompiler::WordOf(NodeId id) const {
  std::string word;
  // A raised node's word continues down its chain of single children, whose letters go after the
  // path from the root: the raised w gives w plus alking.
  if (nodes_[id].Raised)
    for (NodeId t = id; nodes_[t].Children.size() == 1;) {
      t = nodes_[t].Children.front();
      word.push_back(nodes_[t].Letter);
    }
  std::string up;
  // The path is read upward through each node's first parent and then reversed; the root's letter
  // is left out.
  for (NodeId at = id; at != kRoot && !nodes_[at].Parents.empty(); at = nodes_[at].Parents.front())
    up.push_back(nodes_[at].Letter);
  std::reverse(up.begin(), up.end());
  return up + word;
}

}  // namespace lx::thesc
