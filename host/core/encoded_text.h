// Text from a UTF-8 or UTF-16 source seen as 8-bit code-page text, one byte per
// character, with the place of every character in the source. Edits of the 8-bit text
// are carried into the source, so characters the code page lacks (shown as
// kUnmappedLetter for letters, kUnmappedChar for the others) and malformed bytes come
// back untouched wherever no edit covers them.
// A UTF-16 source keeps one byte per code unit, so positions equal source offsets.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

template <class CharT>
class EncodedText {
 public:
  using Source = std::basic_string<CharT>;

  explicit EncodedText(std::basic_string_view<CharT> source = {});

  const std::string& text() const { return text_; }
  const Source& source() const { return source_; }

  // Where character pos begins in the source; pos == text().size() gives the source's end.
  std::size_t source_offset(std::size_t pos) const { return offsets_.at(pos); }
  // The character that holds source offset off (the end of the text for off past it).
  std::size_t text_position(std::size_t off) const;

  // Replaces count characters at pos by code-page text, in both the text and the source.
  void replace(std::size_t pos, std::size_t count, std::string_view cp1252);

 private:
  std::string text_;
  Source source_;
  std::vector<std::size_t> offsets_;  // one per character, then the source's end
};

using Utf8Text = EncodedText<char>;
using Utf16Text = EncodedText<char16_t>;

extern template class EncodedText<char>;
extern template class EncodedText<char16_t>;

}  // namespace lx
