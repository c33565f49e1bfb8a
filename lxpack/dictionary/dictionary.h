// Compiled main dictionaries: a minimised letter graph cut into sub-dictionaries of at
// most 65,535 nodes, mapped into memory (or read whole where mapping fails), answering
// whether words exist and proposing corrections.
#pragma once
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/binary_fields.h"
#include "host/core/enum_set.h"
#include "host/core/mapped_file.h"

namespace lx {

class TStream;
class TStringList;

enum TCoverageMethod : std::uint8_t {
  c_diff_case,
  c_2_transposed,
  c_1_extra,
  c_1_missing,
  c_1_wrong,
  c_2_transposed_3rd,
  c_2_extra,
  c_split_words,
};
using TCoverageMethods = EnumSet<TCoverageMethod, std::uint8_t>;
inline constexpr TCoverageMethods kAllCoverages = TCoverageMethods::FromBits(0xFF);

// The order in which Suggest tries the methods, and the plain ordinal order that the
// dictionary tester uses.
inline constexpr TCoverageMethod kSuggestOrder[] = {c_diff_case, c_2_transposed, c_2_transposed_3rd, c_1_missing,
                                                    c_1_wrong,   c_1_extra,      c_2_extra,          c_split_words};
inline constexpr TCoverageMethod kOrdinalOrder[] = {c_diff_case, c_2_transposed,     c_1_extra, c_1_missing,
                                                    c_1_wrong,   c_2_transposed_3rd, c_2_extra, c_split_words};

// Layout constants of the compiled dictionary file.
namespace dct {
inline constexpr std::size_t kHeaderSize = 278;
inline constexpr std::size_t kBannerSize = 88;
inline constexpr std::size_t kNameSize = 25;
inline constexpr std::size_t kCommentSize = 128;
inline constexpr std::size_t kDateSize = 30;
inline constexpr std::size_t kNameOffset = 88;
inline constexpr std::size_t kCommentOffset = 115;
inline constexpr std::size_t kDateOffset = 245;
inline constexpr std::uint32_t kMaxNodes = 0xFFFF;        // 16-bit node indices
inline constexpr std::uint32_t kMaxLinkBytes = 1u << 20;  // 20-bit child references
inline constexpr std::size_t kMaxWordLength = 254;

// A node record: character in bits 31-24, end-of-word in bit 23, child kind in 22-20,
// child reference in 19-0.
constexpr std::uint8_t Char(std::uint32_t r) { return std::uint8_t(r >> 24); }
constexpr bool IsWordEnd(std::uint32_t r) { return (r >> 23) & 1u; }
constexpr unsigned Kind(std::uint32_t r) { return (r >> 20) & 7u; }
constexpr std::uint32_t Ref(std::uint32_t r) { return r & 0xFFFFFu; }
constexpr std::uint32_t MakeRecord(std::uint8_t ch, bool word_end, unsigned kind, std::uint32_t ref) {
  return std::uint32_t(ch) << 24 | std::uint32_t(word_end) << 23 | std::uint32_t(kind & 7u) << 20 | (ref & 0xFFFFFu);
}
}  // namespace dct

// A node area as stored in the file: 4-byte little-endian records, read in place.
class NodeRecords {
 public:
  NodeRecords() = default;
  NodeRecords(const std::uint8_t* bytes, std::uint32_t count) : bytes_(bytes), count_(count) {}
  std::uint32_t operator[](std::size_t i) const {
    std::uint32_t v;
    std::memcpy(&v, bytes_ + 4 * i, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const std::uint8_t* data() const { return bytes_; }

 private:
  const std::uint8_t* bytes_ = nullptr;
  std::uint32_t count_ = 0;
};

class TSubDictionary {
 public:
  TSubDictionary() = default;

  // Reads one sub-dictionary block into buffers of its own. Raises EReadError when the
  // block ends early or a child reference, child index or count points outside its
  // area; the object is then unusable and must be discarded.
  void load(TStream& stream);
  // Takes the block at pos of bytes in place (bytes must outlive the object) and moves
  // pos past it; refuses a damaged block as load does.
  void load(std::span<const std::uint8_t> bytes, std::size_t& pos);

  bool exists(std::string_view word) const;
  std::uint16_t ExistsLength(std::string_view word, bool& IsWord) const;

  NodeRecords NodeArea() const { return nodes_; }
  std::span<const std::uint8_t> LinkArea() const { return links_; }
  const std::string& FirstLetters() const { return first_letters_; }
  const std::array<std::uint32_t, 255>& FirstLetterRecords() const { return first_records_; }

  // Graph steps used by the lookups and by suggestion generation.
  bool first(std::uint8_t ch, std::uint32_t& record) const {
    if (!has_first_[ch]) return false;
    record = first_by_char_[ch];
    return true;
  }
  // Inline, as every lookup spends its time here: a single child (the common case) is
  // tested first, a list is scanned in stored order.
  bool child(std::uint32_t record, std::uint8_t ch, std::uint32_t& out) const {
    const unsigned k = dct::Kind(record);
    const std::uint32_t r = dct::Ref(record);
    if (k == 1) {
      out = nodes_[r];
      return dct::Char(out) == ch;
    }
    if (k == 0) return false;
    const std::uint8_t* p = links_.data() + r;
    unsigned count = k;
    if (k == 7) count = *p++;
    for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) {
      const std::uint32_t rec = nodes_[LoadLE16(p)];
      if (dct::Char(rec) == ch) {
        out = rec;
        return true;
      }
    }
    return false;
  }
  // Follows text from record; false when the path leaves the graph.
  bool walk(std::uint32_t& record, std::string_view text) const {
    for (char c : text)
      if (!child(record, static_cast<std::uint8_t>(c), record)) return false;
    return true;
  }
  // Marks in set the characters of the children of record (or the first letters).
  void child_chars(std::uint32_t record, std::bitset<256>& set) const;
  void first_chars(std::bitset<256>& set) const { set |= has_first_; }

 private:
  friend class TDictionary;
  void build_second_table();
  // The fast nodes of three and four letters; rank: the position of each character in
  // the dictionary's character set, the order of every child list.
  void build_fast_nodes(const std::array<std::uint8_t, 256>& rank);
  // The mask of record's children (bit r for a child of rank r), or false when record is
  // no fast node: fewer than seven children, or a list out of rank order or with a rank
  // beyond the mask. k7: the children with seven or more children of their own.
  bool fast_mask(std::uint32_t record, std::uint64_t& mask, std::size_t& k7) const;
  // Below a fast node: the child of rank rank, or false when there is none.
  bool fast_child(std::uint32_t& record, std::uint64_t mask, unsigned rank) const {
    if (rank >= 64 || !(mask >> rank & 1)) return false;
    const std::uint8_t* p =
        links_.data() + dct::Ref(record) + 1 + 2 * PopCount(mask & ((std::uint64_t(1) << rank) - 1));
    record = nodes_[LoadLE16(p)];
    return true;
  }
  // Follows word from its first letter as far as the tables reach (up to four letters):
  // n := the characters matched, record := the node of the last. False when the path
  // leaves the graph at character n.
  bool enter(std::string_view word, std::size_t& n, std::uint32_t& record) const {
    const auto c0 = static_cast<std::uint8_t>(word[0]);
    n = 0;
    if (!has_first_[c0]) return false;
    record = first_by_char_[c0];
    n = 1;
    if (word.size() < 2 || stride_ == 0) return true;
    const auto c1 = static_cast<std::uint8_t>(word[1]);
    const std::size_t at = first_row_[c0] * stride_ + second_col_[c1];
    if (dct::Char(second_[at]) != c1) return false;
    record = second_[at];
    n = 2;
    const std::uint16_t slot = fast_slot_[at];
    if (slot == kNoSlot || word.size() < 3) return true;
    const unsigned rank = rank_[static_cast<std::uint8_t>(word[2])];
    if (!fast_child(record, mask3_[slot], rank)) return false;
    n = 3;
    const std::uint64_t fast = fast4_[slot];
    if (word.size() < 4 || rank >= 64 || !(fast >> rank & 1)) return true;
    const std::size_t slot4 = first4_[slot] + PopCount(fast & ((std::uint64_t(1) << rank) - 1));
    if (!fast_child(record, mask4_[slot4], rank_[static_cast<std::uint8_t>(word[3])])) return false;
    n = 4;
    return true;
  }
  // The set bits of x: the CPU's instruction where it has one (the build may not assume
  // it), else a few steps of arithmetic, never a library call.
  unsigned PopCount(std::uint64_t x) const {
#if defined(__x86_64__) && !defined(__POPCNT__)
    if (popcnt_) {
      std::uint64_t n;
      asm("popcntq %1, %0" : "=r"(n) : "r"(x));
      return unsigned(n);
    }
#elif defined(__POPCNT__)
    return unsigned(__builtin_popcountll(x));
#endif
    x -= x >> 1 & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + (x >> 2 & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return unsigned((x * 0x0101010101010101u) >> 56);
  }
  // Calls f(record) for each child of record, in stored order.
  template <typename F>
  void for_each_child(std::uint32_t record, F f) const {
    const unsigned k = dct::Kind(record);
    const std::uint32_t r = dct::Ref(record);
    if (k == 0) return;
    if (k == 1) {
      f(nodes_[r]);
      return;
    }
    const std::uint8_t* p = links_.data() + r;
    unsigned count = k;
    if (k == 7) count = *p++;
    for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) f(nodes_[LoadLE16(p)]);
  }

  NodeRecords nodes_;
  std::span<const std::uint8_t> links_;
  std::vector<std::uint8_t> owned_;  // the block, when read from a stream
  std::string first_letters_;
  std::array<std::uint32_t, 255> first_records_{};
  // The first-letter table indexed by character, for a lookup without a search.
  std::array<std::uint32_t, 256> first_by_char_{};
  std::bitset<256> has_first_;
  // The first two letters in one step, as most lookups spend a third of their time below
  // the first letter, whose node has the most children: row first_row_[c0] of second_
  // holds in column second_col_[c1] the record of the node for c1 below c0, or a record
  // of another character where there is none. Columns are the characters that follow a
  // first letter somewhere, column 0 all others; stride_ 0 when there is no table.
  std::vector<std::uint32_t> second_;
  std::size_t stride_ = 0;
  std::array<std::uint8_t, 256> first_row_{};
  std::array<std::uint8_t, 256> second_col_{};
  // Fast nodes: nodes of seven or more children whose list is in rank order with all
  // ranks below 64, where a child is found by the mask of its children's ranks. Those of
  // two letters give the third letter: fast_slot_ (beside second_, of its size whenever
  // stride_ is not 0) gives their index in mask3_, or kNoSlot. Their children that are
  // fast nodes give the fourth: fast4_ has bit r set when the child of rank r is one, and
  // those children's masks follow one another in mask4_ from first4_ on.
  static constexpr std::uint16_t kNoSlot = 0xFFFF;
  std::vector<std::uint16_t> fast_slot_;
  std::vector<std::uint64_t> mask3_, fast4_;
  std::vector<std::uint16_t> first4_;
  std::vector<std::uint64_t> mask4_;
  std::array<std::uint8_t, 256> rank_{};
  bool popcnt_ = false;  // the CPU counts bits in one instruction
};

class TDictionary {
 public:
  explicit TDictionary(std::string FileName);
  ~TDictionary();
  TDictionary(const TDictionary&) = delete;
  TDictionary& operator=(const TDictionary&) = delete;

  // Maps the file (or reads it whole) and checks every record once; false when no file
  // exists at FileName. A damaged or short file raises the platform's read error and
  // leaves the dictionary as it was: unloaded, nothing mapped, no sub-dictionaries, the
  // character set of the last good load.
  bool load();
  void unload();

  bool exists(std::string_view Word) const;
  std::uint16_t ExistsLength(std::string_view Word, bool& IsWord) const;
  bool InCharSet(char Ch) const { return in_char_set_[static_cast<std::uint8_t>(Ch)]; }
  // Appends corrections of Word to List (see suggest.cpp).
  void Suggest(std::string_view Word, TStringList& List) const;
  // Suggest with the methods tried in the given order instead of the standard one.
  void SuggestInOrder(std::string_view Word, TStringList& List, std::span<const TCoverageMethod> order) const;

  bool Loaded() const { return loaded_; }
  const std::string& CharacterSet() const { return character_set_; }
  const std::vector<std::unique_ptr<TSubDictionary>>& SubDictionaries() const { return sub_dictionaries_; }

  TCoverageMethods Coverages = kAllCoverages;
  std::int32_t MaxSuggestions = 30;
  std::string FileName;

 private:
  std::string character_set_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<TSubDictionary>> sub_dictionaries_;
  std::bitset<256> in_char_set_;
  // For each character, 1 + the index of the only sub-dictionary with it as a first
  // letter, 0 when none has it, kSeveral when more than one has.
  static constexpr std::uint8_t kSeveral = 0xFF;
  std::array<std::uint8_t, 256> first_owner_{};
  MappedFile file_;  // the bytes the sub-dictionaries look words up in
};

}  // namespace lx
