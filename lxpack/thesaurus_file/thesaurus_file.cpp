#include "lxpack/thesaurus_file/thesaurus_file.h"

#include <algorithm>

#include "host/core/binary_fields.h"
#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"

namespace lx {

namespace {

// Reads little-endian values from a buffer's bytes; a read past its end raises the read
// error. Reading the bytes directly keeps a lookup free of stream calls.
class Cursor {
 public:
  Cursor(TMemoryStream& buffer, std::uint64_t pos) : bytes_(buffer.Bytes()), pos_(pos) {}
  std::uint8_t byte() {
    need(1);
    return bytes_[std::size_t(pos_++)];
  }
  std::uint16_t u16() {
    need(2);
    const std::uint16_t v = LoadLE16(&bytes_[std::size_t(pos_)]);
    pos_ += 2;
    return v;
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | std::uint32_t(u16()) << 16;
  }
  void skip(std::uint64_t n) { pos_ += n; }
  void indices(std::size_t count, std::vector<std::uint16_t>& out) {
    need(2 * std::uint64_t(count));
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = u16();
  }

 private:
  void need(std::uint64_t n) const {
    if (pos_ > bytes_.size() || bytes_.size() - pos_ < n) throw EReadError();
  }
  const std::vector<std::uint8_t>& bytes_;
  std::uint64_t pos_;
};

// Longest walk a sound file allows: a path never visits a node twice.
std::size_t walk_limit(ThesaurusBuffers& b) {
  return std::min<std::size_t>(b.NodeTable.Bytes().size() / 4, thr::kMaxNodes);
}

[[noreturn]] void cyclic() { throw EReadError("Thesaurus file damaged: a node chain runs in a circle"); }

}  // namespace

void TReverseNode::Retrieve(std::uint16_t Index, TMemoryStream& Nodes, TMemoryStream& Links) {
  const std::uint32_t w = Cursor(Nodes, std::uint64_t(Index) * 4).u32();
  LinkOffset = w & thr::kOffsetMask;
  SingleChild = (w & thr::kSingleChild) != 0;
  HasParent = (w & thr::kHasParent) != 0;
  Raised = (w & thr::kRaised) != 0;
  EndOfWord = (w & thr::kEndOfWord) != 0;
  Letter = char(w >> thr::kLetterShift);
  Cursor links(Links, LinkOffset);
  if (SingleChild)
    ChildNode = links.u16();
  else
    links.skip(2 * std::uint64_t(links.byte()));
  if (HasParent) ParentNode = links.u16();
}

void TForwardNode::Retrieve(std::uint16_t Index, TMemoryStream& Nodes, TMemoryStream& Links) {
  TReverseNode::Retrieve(Index, Nodes, Links);
  Cursor links(Links, LinkOffset);
  Children.clear();
  EntryLinks.clear();
  links.indices(SingleChild ? 1 : links.byte(), Children);
  if (!EndOfWord && !Raised) return;
  if (HasParent) links.skip(2);
  links.indices(links.byte(), EntryLinks);
}

void TEntry::retrieve(std::uint16_t Index, TMemoryStream& Master, TMemoryStream& Indexing) {
  Cursor master(Master, std::uint64_t(Index) * thr::kMasterRecordSize);
  TopicNode = master.u16();
  const std::uint16_t nouns = master.u16();
  const std::uint16_t verbs = master.u16();
  const std::uint16_t adjectives = master.u16();
  const std::uint16_t adverbs = master.u16();
  Cursor lists(Indexing, master.u32());
  lists.indices(nouns, Nouns);
  lists.indices(verbs, Verbs);
  lists.indices(adjectives, Adjectives);
  lists.indices(adverbs, Adverbs);
}

void ThesaurusBuffers::Clear() {
  NodeTable.SetSize(0);
  LinkData.SetSize(0);
  MasterIndex.SetSize(0);
  IndexingData.SetSize(0);
  NodeCount = LinkDataSize = IndexingSize = 0;
  EntryCount = 0;
}

void ReadThesaurusSections(TStream& file, ThesaurusBuffers& b,
                           const std::function<void(ThesaurusSection, std::uint32_t)>& counted) {
  const auto section = [&](TMemoryStream& buffer, std::uint64_t size) {
    // A hostile count must not reserve gigabytes before the read fails.
    if (size > std::uint64_t(std::max<std::int64_t>(file.Remaining(), 0))) throw EReadError();
    buffer.SetSize(std::size_t(size));
    file.ReadBuffer(buffer.Memory(), std::size_t(size));
    buffer.SetPosition(0);
  };
  const auto count = [&](ThesaurusSection which, std::uint32_t value) {
    if (counted) counted(which, value);
    return value;
  };
  std::uint8_t header[thr::kHeaderSize];
  file.ReadBuffer(header, sizeof header);
  b.NodeCount = count(ThesaurusSection::Nodes, file.ReadUInt32LE());
  section(b.NodeTable, 4 * std::uint64_t(b.NodeCount));
  b.LinkDataSize = count(ThesaurusSection::LinkData, file.ReadUInt32LE());
  section(b.LinkData, b.LinkDataSize);
  b.EntryCount = std::uint16_t(count(ThesaurusSection::Entries, file.ReadUInt16LE()));
  section(b.MasterIndex, thr::kMasterRecordSize * std::uint64_t(b.EntryCount));
  b.IndexingSize = count(ThesaurusSection::Indexing, file.ReadUInt32LE());
  section(b.IndexingData, b.IndexingSize);
}

std::string ThesaurusWord(ThesaurusBuffers& b, std::uint16_t index) {
  const std::size_t limit = walk_limit(b);
  TReverseNode node;
  node.Retrieve(index, b.NodeTable, b.LinkData);
  std::string word(1, node.Letter);
  std::size_t steps = 0;
  if (node.Raised) {
    // The tail hangs below as single children; the climb starts from the raised node.
    const bool has_parent = node.HasParent;
    const std::uint16_t parent = node.ParentNode;
    while (node.SingleChild) {
      if (++steps > limit) cyclic();
      node.Retrieve(node.ChildNode, b.NodeTable, b.LinkData);
      word.push_back(node.Letter);
    }
    node.HasParent = has_parent;
    node.ParentNode = parent;
  }
  std::string prefix;  // letters above, nearest first
  while (node.HasParent && node.ParentNode != 0) {
    if (++steps > limit) cyclic();
    node.Retrieve(node.ParentNode, b.NodeTable, b.LinkData);
    prefix.push_back(node.Letter);
  }
  std::reverse(prefix.begin(), prefix.end());
  return prefix + word;
}

bool ThesaurusLookup(ThesaurusBuffers& b, std::string_view word, std::uint16_t& index) {
  if (word.empty()) return false;
  TForwardNode current;
  current.Retrieve(0, b.NodeTable, b.LinkData);
  TReverseNode child;
  std::uint16_t candidate = 0;
  bool found = false;
  std::size_t pos = 0;  // letters of word matched so far
  while (pos < word.size()) {
    if (current.Children.empty()) break;
    bool matched = false;
    for (const std::uint16_t c : current.Children) {
      child.Retrieve(c, b.NodeTable, b.LinkData);
      if (child.Letter == word[pos]) {
        candidate = c;
        matched = true;
        break;
      }
    }
    if (!matched) break;
    ++pos;
    current.Retrieve(candidate, b.NodeTable, b.LinkData);
    if (current.EndOfWord && pos == word.size()) {
      found = true;
      break;
    }
    if (!current.Raised) continue;
    // A raised node: what is left of the word must be its tail exactly. The tail is
    // spelled no further than one letter past the rest, which also ends a chain that
    // comes back on itself.
    if (current.Children.empty()) break;
    const std::string_view rest = word.substr(pos);
    TReverseNode tail;
    tail.Retrieve(current.Children[0], b.NodeTable, b.LinkData);
    std::string spelled(1, tail.Letter);
    while (tail.SingleChild && spelled.size() <= rest.size()) {
      tail.Retrieve(tail.ChildNode, b.NodeTable, b.LinkData);
      spelled.push_back(tail.Letter);
    }
    found = spelled == rest;
    break;
  }
  if (found) index = candidate;
  return found;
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
