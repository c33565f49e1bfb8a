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
      const std::uint32_t rec = nodes_[unsigned(p[0] | p[1] << 8)];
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
  bool references_valid() const;
  void validate_record(std::uint32_t record) const;

  NodeRecords nodes_;
  std::span<const std::uint8_t> links_;
  std::vector<std::uint8_t> owned_;  // the block, when read from a stream
  std::string first_letters_;
  std::array<std::uint32_t, 255> first_records_{};
  // The first-letter table indexed by character, for a lookup without a search.
  std::array<std::uint32_t, 256> first_by_char_{};
  std::bitset<256> has_first_;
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
  MappedFile file_;  // the bytes the sub-dictionaries look words up in
};

}  // namespace lx
