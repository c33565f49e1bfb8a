#include "lxpack/thesaurus_file/thesaurus_file.h"

#include <algorithm>
#include <utility>

#include "host/core/binary_fields.h"
#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "lxpack/thesaurus_file/thesaurus_records.h"

namespace lx {

namespace {

using namespace thr;

[[noreturn]] void changed() { throw EReadError("Thesaurus file changed while loaded: a node chain runs in a circle"); }

std::uint16_t checked_node(std::uint16_t index, const ThesaurusBytes& nodes) {
  if (std::size_t(index) >= nodes.size() / 4) throw EReadError();
  return index;
}

}  // namespace

void TReverseNode::Retrieve(std::uint16_t Index, const ThesaurusBytes& Nodes, const ThesaurusBytes& Links) {
  const std::uint32_t w = NodeWord(Nodes.data(), checked_node(Index, Nodes));
  LinkOffset = w & kOffsetMask;
  SingleChild = (w & kSingleChild) != 0;
  HasParent = (w & kHasParent) != 0;
  Raised = (w & kRaised) != 0;
  EndOfWord = (w & kEndOfWord) != 0;
  Letter = LetterOf(w);
  const Record r = RecordOf(Links.data(), w);
  if (SingleChild) ChildNode = r.child(0);
  if (HasParent) ParentNode = r.parent();
}

void TForwardNode::Retrieve(std::uint16_t Index, const ThesaurusBytes& Nodes, const ThesaurusBytes& Links) {
  TReverseNode::Retrieve(Index, Nodes, Links);
  const std::uint32_t w = NodeWord(Nodes.data(), Index);
  const Record r = RecordOf(Links.data(), w);
  Children.resize(r.child_count);
  for (unsigned k = 0; k < r.child_count; ++k) Children[k] = r.child(k);
  EntryLinks.clear();
  if (!CarriesLinks(w)) return;
  const std::uint8_t* links = r.links(w);
  EntryLinks.resize(links[0]);
  for (std::size_t l = 0; l < EntryLinks.size(); ++l) EntryLinks[l] = LoadLE16(links + 1 + 2 * l);
}

void TEntry::retrieve(std::uint16_t Index, const ThesaurusBytes& Master, const ThesaurusBytes& Indexing) {
  if (std::size_t(Index) >= Master.size() / kMasterRecordSize) throw EReadError();
  const std::uint8_t* r = Master.data() + kMasterRecordSize * Index;
  TopicNode = LoadLE16(r);
  // The load found every list inside the indexing information. The offset is kept there
  // all the same, so that a file rewritten in place after its check cannot send the
  // reads past the readable space after the mapping.
  const std::uint8_t* at = Indexing.data() + std::min<std::size_t>(LoadLE32(r + 10), Indexing.size());
  for (auto [list, count] : {std::pair{&Nouns, 2}, {&Verbs, 4}, {&Adjectives, 6}, {&Adverbs, 8}}) {
    list->resize(LoadLE16(r + count));
    for (std::uint16_t& node : *list) {
      node = LoadLE16(at);
      at += 2;
    }
  }
}

std::string ThesaurusWord(ThesaurusBuffers& b, std::uint16_t index) {
  const std::uint8_t* nodes = b.NodeTable.data();
  const std::uint8_t* links = b.LinkData.data();
  // The load refused chains that run in a circle; a walk longer than the table is one
  // that a change of the file since has made. Either walk is a chain of its own.
  const std::size_t limit = b.NodeTable.size() / 4;
  std::uint32_t w = NodeWord(nodes, checked_node(index, b.NodeTable));
  std::string word(1, LetterOf(w));
  const std::uint32_t start = w;  // the climb starts from the raised node, not its tail's end
  std::size_t steps = 0;
  if (w & kRaised) {
    while (w & kSingleChild) {
      if (++steps > limit) changed();
      w = NodeWord(nodes, RecordOf(links, w).child(0));
      word.push_back(LetterOf(w));
    }
  }
  std::string prefix;  // letters above, nearest first
  steps = 0;
  for (w = start; w & kHasParent;) {
    const std::uint16_t parent = RecordOf(links, w).parent();
    if (parent == 0) break;
    if (++steps > limit) changed();
    w = NodeWord(nodes, parent);
    prefix.push_back(LetterOf(w));
  }
  std::reverse(prefix.begin(), prefix.end());
  return prefix + word;
}

bool ThesaurusLookup(ThesaurusBuffers& b, std::string_view word, std::uint16_t& index) {
  if (word.empty()) return false;
  if (b.NodeCount == 0) throw EReadError();  // nothing loaded
  const std::uint8_t* nodes = b.NodeTable.data();
  const std::uint8_t* links = b.LinkData.data();
  std::uint32_t w = NodeWord(nodes, 0);
  for (std::size_t pos = 0; pos < word.size();) {
    // The first child that spells the next letter.
    const Record r = RecordOf(links, w);
    unsigned k = 0;
    std::uint16_t child = 0;
    for (; k < r.child_count; ++k) {
      child = r.child(k);
      w = NodeWord(nodes, child);
      if (LetterOf(w) == word[pos]) break;
    }
    if (k == r.child_count) return false;
    ++pos;
    if ((w & kEndOfWord) && pos == word.size()) {
      index = child;
      return true;
    }
    if (!(w & kRaised)) continue;
    // A raised node: what is left of the word must be its tail exactly, the first child
    // and the chain of single children below it. The tail is followed no further than
    // the rest of the word, which also ends a chain that comes back on itself.
    const Record raised = RecordOf(links, w);
    if (raised.child_count == 0) return false;
    std::uint32_t t = NodeWord(nodes, raised.child(0));
    for (std::size_t i = pos;; ++i) {
      if (i == word.size() || LetterOf(t) != word[i]) return false;
      if (!(t & kSingleChild)) {
        if (i + 1 != word.size()) return false;
        index = child;
        return true;
      }
      t = NodeWord(nodes, RecordOf(links, t).child(0));
    }
  }
  return false;
}

std::string ThesaurusFilePath(const std::string& name) {
  const std::string upper = ChangeFileExt(name, ".THR");
  if (AnsiSameText(ExtractFileExt(name), ".thr") && FileExists(name)) return name;
  const std::string found = FindFileAnyCase(upper);
  return found.empty() ? upper : found;
}

std::string ThesaurusOutputPath(const std::string& name) {
  return AnsiSameText(ExtractFileExt(name), ".thr") ? name : ChangeFileExt(name, ".THR");
}

}  // namespace lx
