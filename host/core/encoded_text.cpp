/*
 * Builds an 8-bit view of a UTF-8 or UTF-16 string by decoding it one character at a time. Each
 * character's code-page byte goes into text_ and its starting source offset into offsets_, with
 * the source's length as a final entry. text_position searches those offsets. replace splices new
 * characters into source and text together, then rebuilds offsets_ so every entry after the edit
 * shifts by the change in source length.
 */
#include "host/core/encoded_text.h"

#include <algorithm>
#include <stdexcept>

#include "host/core/code_page.h"

namespace lx {
namespace {

// Reads one character of the source at i: its code-page byte and its length in units.
std::size_t next_char(std::string_view s, std::size_t i, char& byte) {
  char32_t cp;
  const std::size_t n = DecodeUtf8(s, i, cp);
  // DecodeUtf8 returns 0 for a malformed sequence; that byte then becomes one kUnmappedChar of
  // length 1, so decoding always advances.
  byte = n ? Cp1252CharOrLetter(cp) : kUnmappedChar;
  return n ? n : 1;
}

std::size_t next_char(std::u16string_view s, std::size_t i, char& byte) {
  // Both units of a surrogate pair stand for its character.
  const std::size_t from = i > 0 && s[i] >= 0xDC00 && s[i] < 0xE000 ? i - 1 : i;
  byte = Utf16ToCp1252Letters(s.substr(from, 2))[i - from];
  return 1;
}

void append_char(std::string& out, char byte) { AppendUtf8(out, Cp1252ToUnicode(std::uint8_t(byte))); }
void append_char(std::u16string& out, char byte) { out.push_back(char16_t(Cp1252ToUnicode(std::uint8_t(byte)))); }

}  // namespace

template <class CharT>
EncodedText<CharT>::EncodedText(std::basic_string_view<CharT> source) : source_(source) {
  for (std::size_t i = 0; i < source.size();) {
    char byte;
    offsets_.push_back(i);
    i += next_char(source, i, byte);
    text_.push_back(byte);
  }
  // The end entry makes offsets_[pos + count] and source_offset(text().size()) valid at the end of
  // the text.
  offsets_.push_back(source.size());
}

template <class CharT>
std::size_t EncodedText<CharT>::text_position(std::size_t off) const {
  const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), off);
  // upper_bound minus one gives the last character starting at or before off. For "aé" in UTF-8
  // the offsets are 0, 1, 3, so off 2 gives character 1, and off 5 gives 2, the text's end.
  return std::min<std::size_t>(std::size_t(it - offsets_.begin()) - 1, text_.size());
}

template <class CharT>
void EncodedText<CharT>::replace(std::size_t pos, std::size_t count, std::string_view cp1252) {
  // pos equal to the text's size appends; count is cut to what lies after pos.
  if (pos > text_.size()) throw std::out_of_range("EncodedText::replace");
  count = std::min(count, text_.size() - pos);
  const std::size_t from = offsets_[pos], to = offsets_[pos + count];
  Source inserted;
  std::vector<std::size_t> new_offsets;
  for (char byte : cp1252) {
    new_offsets.push_back(from + inserted.size());
    append_char(inserted, byte);
  }
  source_.replace(from, to - from, inserted);
  text_.replace(pos, count, cp1252);
  // Characters after the edit move by the change in source length.
  const std::size_t removed = to - from;
  // Replacing a 2-unit "é" at offsets 1 to 3 by one ASCII byte gives removed 2 and inserted 1, so
  // the old end offset 3 becomes 2.
  std::vector<std::size_t> tail(offsets_.begin() + std::ptrdiff_t(pos + count), offsets_.end());
  for (std::size_t& off : tail) off = off - removed + inserted.size();
  offsets_.resize(pos);
  offsets_.insert(offsets_.end(), new_offsets.begin(), new_offsets.end());
  offsets_.insert(offsets_.end(), tail.begin(), tail.end());
}

template class EncodedText<char>;
template class EncodedText<char16_t>;

}  // namespace lx
