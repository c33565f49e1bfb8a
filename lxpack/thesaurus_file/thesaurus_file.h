// The compiled thesaurus file (.thr) and the primitives that read it: a letter trie of
// every word, each word node carrying links to the entries it belongs to, and one
// record per entry with the nodes of its nouns, verbs, adjectives and adverbs.
//
// Layout (little-endian, no gaps): 165-byte text header; node count N (4 bytes); N node
// words of 4 bytes; link data size L (4); L bytes of linking records; entry count E (2);
// E master records of 14 bytes; indexing size I (4); I bytes of word lists.
//
// A file is mapped into memory read-only (or read whole where it cannot be mapped) and
// every record is checked once as it loads: a count, index or offset that points outside
// its section, an entry link to no entry, or a chain of parents or of a raised word's
// tail that comes back on itself makes the load fail with EReadError, and nothing of the
// file is kept. Lookups then read the bytes in place without testing bounds.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/mapped_file.h"
#include "host/core/streams.h"

namespace lx {

namespace thr {
inline constexpr std::size_t kHeaderSize = 165;
inline constexpr std::size_t kBannerSize = 82;
inline constexpr std::size_t kCommentSize = 40;
inline constexpr std::size_t kDateSize = 30;
inline constexpr std::size_t kMasterRecordSize = 14;

// Bits of a node word.
inline constexpr std::uint32_t kOffsetMask = 0xFFFFF;
inline constexpr std::uint32_t kSingleChild = 1u << 20;
inline constexpr std::uint32_t kHasParent = 1u << 21;
inline constexpr std::uint32_t kRaised = 1u << 22;
inline constexpr std::uint32_t kEndOfWord = 1u << 23;
inline constexpr unsigned kLetterShift = 24;

// Limits that follow from the field widths.
inline constexpr std::uint32_t kMaxNodes = 65536;           // 16-bit node indices
inline constexpr std::uint32_t kMaxLinkDataSize = 0xFFFFF;  // 20-bit offsets
inline constexpr std::uint32_t kMaxEntries = 13107;         // link value = entry * 5 + code
inline constexpr std::size_t kMaxChildren = 255;            // count byte
inline constexpr std::size_t kMaxLinks = 255;               // count byte
inline constexpr std::size_t kMaxListSize = 0xFFFF;         // 16-bit counts of a master record
inline constexpr std::size_t kMaxWordLength = 254;          // node heights are 8 bits wide

// Part-of-speech codes of a link value.
enum PartOfSpeechCode : int { kContext = 0, kNoun = 1, kVerb = 2, kAdjective = 3, kAdverb = 4 };
inline constexpr int kLinkFactor = 5;
}  // namespace thr

struct ThesaurusBuffers;

// The bytes of one section of a loaded file, in place. Only a load makes them, after it
// has checked every record of the file, so the readers below take them as sound; pass
// sections of one loaded file together. Valid while that ThesaurusBuffers holds the file.
class ThesaurusBytes {
 public:
  ThesaurusBytes() = default;
  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  friend struct ThesaurusBuffers;
  ThesaurusBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// One node of the trie as its upward walk needs it: node word and the parent index.
class TReverseNode {
 public:
  TReverseNode() = default;
  virtual ~TReverseNode() = default;
  // Reads node Index from the node table and its linking record from the link data. An
  // Index past the node table raises EReadError.
  virtual void Retrieve(std::uint16_t Index, const ThesaurusBytes& Nodes, const ThesaurusBytes& Links);

  std::uint32_t LinkOffset = 0;
  bool EndOfWord = false;
  bool Raised = false;
  bool HasParent = false;
  bool SingleChild = false;
  std::uint16_t ParentNode = 0;  // valid only with HasParent
  std::uint16_t ChildNode = 0;   // valid only with SingleChild
  char Letter = 0;
};

// A node with its children and entry links, as a downward walk needs it.
class TForwardNode : public TReverseNode {
 public:
  void Retrieve(std::uint16_t Index, const ThesaurusBytes& Nodes, const ThesaurusBytes& Links) override;

  std::vector<std::uint16_t> Children;    // in file order
  std::vector<std::uint16_t> EntryLinks;  // link values, in file order
};

// One entry: its topic word's node and the nodes of its four word lists.
class TEntry {
 public:
  TEntry() = default;
  virtual ~TEntry() = default;
  // Reads entry Index; an Index past the master index raises EReadError.
  virtual void retrieve(std::uint16_t Index, const ThesaurusBytes& Master, const ThesaurusBytes& Indexing);

  int PartOfSpeech = 0;  // not read: the code of the link that led to the entry
  std::uint16_t TopicNode = 0;
  std::vector<std::uint16_t> Nouns, Verbs, Adjectives, Adverbs;
};

// Which section a count belongs to, for readers that report the counts as they go.
enum class ThesaurusSection { Nodes, LinkData, Entries, Indexing };
using ThesaurusCountHeard = std::function<void(ThesaurusSection, std::uint32_t)>;

// Maps the file at path (read whole where it cannot be mapped) and takes it into b after
// checking every record. Raises EFOpenError when it cannot be opened (or is no regular
// file) and EReadError when it cannot be read, ends before a section is complete, or is
// damaged; b is then left empty. counted, when given, hears each count right after it
// is read.
void ReadThesaurusFile(const std::string& path, ThesaurusBuffers& b, const ThesaurusCountHeard& counted = {});
// As ReadThesaurusFile, for the bytes from the stream's current position to its end,
// of which b keeps a copy.
void ReadThesaurusSections(TStream& file, ThesaurusBuffers& b, const ThesaurusCountHeard& counted = {});

// A loaded file: its four sections and their counts as read, and the bytes they lie in
// (the file's mapping, or a copy of the bytes when read from a stream or where mapping
// fails). Moving it keeps the sections valid; an empty one has no sections.
struct ThesaurusBuffers {
  ThesaurusBytes NodeTable;
  ThesaurusBytes LinkData;
  ThesaurusBytes MasterIndex;
  ThesaurusBytes IndexingData;
  std::uint32_t NodeCount = 0;     // N
  std::uint32_t LinkDataSize = 0;  // L
  std::uint16_t EntryCount = 0;    // E
  std::uint32_t IndexingSize = 0;  // I

  ThesaurusBuffers() = default;
  ThesaurusBuffers(ThesaurusBuffers&& other) noexcept;
  ThesaurusBuffers& operator=(ThesaurusBuffers&& other) noexcept;
  ThesaurusBuffers(const ThesaurusBuffers&) = delete;
  ThesaurusBuffers& operator=(const ThesaurusBuffers&) = delete;

  // Unmaps or frees the file; the sections and counts become empty.
  void Clear();
  // True when the sections lie in a mapping of the file.
  bool Mapped() const { return file_.mapped(); }

 private:
  friend void ReadThesaurusFile(const std::string&, ThesaurusBuffers&, const ThesaurusCountHeard&);
  friend void ReadThesaurusSections(TStream&, ThesaurusBuffers&, const ThesaurusCountHeard&);
  // Points the sections into bytes, the whole file as held by file_ or copy_, after
  // checking every record; raises EReadError when it is cut short or damaged.
  void take(std::span<const std::uint8_t> bytes, const ThesaurusCountHeard& counted);

  MappedFile file_;
  std::vector<std::uint8_t> copy_;
};

// The word spelled by node index (exact bytes). Raises EReadError for an index past the
// node table.
std::string ThesaurusWord(ThesaurusBuffers& b, std::uint16_t index);
// True when word is a word of the thesaurus; index then receives its node, else it is
// left alone. Bytes are compared exactly; an empty word is never found. Raises
// EReadError when b holds no file.
bool ThesaurusLookup(ThesaurusBuffers& b, std::string_view word, std::uint16_t& index);

// The file a thesaurus name stands for: its extension becomes ".THR". As file names
// here tell case apart, an existing file whose name is that in any letter case is taken
// when the upper-case name does not exist.
std::string ThesaurusFilePath(const std::string& name);

// The name a compiled thesaurus is written to: a name ending in ".thr" (any case) is
// kept, any other extension is replaced by ".THR".
std::string ThesaurusOutputPath(const std::string& name);

}  // namespace lx
