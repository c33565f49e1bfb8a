// The compiled thesaurus file (.thr) and the primitives that read it: a letter trie of
// every word, each word node carrying links to the entries it belongs to, and one
// record per entry with the nodes of its nouns, verbs, adjectives and adverbs.
//
// Layout (little-endian, no gaps): 165-byte text header; node count N (4 bytes); N node
// words of 4 bytes; link data size L (4); L bytes of linking records; entry count E (2);
// E master records of 14 bytes; indexing size I (4); I bytes of word lists.
//
// Every read goes through the four in-memory buffers, so a count, index or offset that
// points outside them raises EReadError; chains that come back on themselves in a
// damaged file raise EReadError too instead of looping.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// One node of the trie as its upward walk needs it: node word and the parent index.
class TReverseNode {
 public:
  TReverseNode() = default;
  virtual ~TReverseNode() = default;
  // Reads node Index from the node table and its linking record from the link data.
  virtual void Retrieve(std::uint16_t Index, TMemoryStream& Nodes, TMemoryStream& Links);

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
  void Retrieve(std::uint16_t Index, TMemoryStream& Nodes, TMemoryStream& Links) override;

  std::vector<std::uint16_t> Children;    // in file order
  std::vector<std::uint16_t> EntryLinks;  // link values, in file order
};

// One entry: its topic word's node and the nodes of its four word lists.
class TEntry {
 public:
  TEntry() = default;
  virtual ~TEntry() = default;
  virtual void retrieve(std::uint16_t Index, TMemoryStream& Master, TMemoryStream& Indexing);

  int PartOfSpeech = 0;  // not read: the code of the link that led to the entry
  std::uint16_t TopicNode = 0;
  std::vector<std::uint16_t> Nouns, Verbs, Adjectives, Adverbs;
};

// The four sections of a loaded file and their counts as read.
struct ThesaurusBuffers {
  TMemoryStream NodeTable;
  TMemoryStream LinkData;
  TMemoryStream MasterIndex;
  TMemoryStream IndexingData;
  std::uint32_t NodeCount = 0;     // N
  std::uint32_t LinkDataSize = 0;  // L
  std::uint16_t EntryCount = 0;    // E
  std::uint32_t IndexingSize = 0;  // I

  void Clear();
};

// Which section a count belongs to, for readers that report the counts as they go.
enum class ThesaurusSection { Nodes, LinkData, Entries, Indexing };

// Reads header and sections from the stream's current position into b, raising
// EReadError when the stream ends before a section is complete. A count larger than
// what is left of the stream fails before any memory is reserved for it. counted, when
// given, hears each count right after it is read.
void ReadThesaurusSections(TStream& file, ThesaurusBuffers& b,
                           const std::function<void(ThesaurusSection, std::uint32_t)>& counted = {});

// The word spelled by node index (exact bytes). Raises EReadError on a damaged file.
std::string ThesaurusWord(ThesaurusBuffers& b, std::uint16_t index);
// True when word is a word of the thesaurus; index then receives its node, else it is
// left alone. Bytes are compared exactly; an empty word is never found.
bool ThesaurusLookup(ThesaurusBuffers& b, std::string_view word, std::uint16_t& index);

// The file a thesaurus name stands for: its extension becomes ".THR". As file names
// here tell case apart, an existing file whose name is that in any letter case is taken
// when the upper-case name does not exist.
std::string ThesaurusFilePath(const std::string& name);

// The name a compiled thesaurus is written to: a name ending in ".thr" (any case) is
// kept, any other extension is replaced by ".THR".
std::string ThesaurusOutputPath(const std::string& name);

}  // namespace lx
