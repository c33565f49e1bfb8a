// Parsers over text held in memory: a zero-terminated buffer (positions from 0) and a
// string variable (positions from 1). Both edit the caller's text in place.
#include <algorithm>
#include <cstring>

#include "lxpack/parse/word_scan.h"

namespace lx {

// ---- Buffer ---------------------------------------------------------------------------

TBufferParser::TBufferParser(char* buffer, std::size_t capacity)
    : TParser(buffer), buffer_(buffer), length_(std::strlen(buffer)) {
  // Capacity never falls below the text plus its terminator, so with too small a Capacity a
  // replacement can only keep or shrink the text. EndBound is the 0-based index of the last
  // character, which is -1 for an empty buffer.
  capacity_ = std::max(capacity, length_ + 1);
  WordStart = 0;
  EndBound = std::int32_t(length_) - 1;
}

static scan::ViewText view_of(const char* buffer, std::size_t length) {
  return scan::ViewText{std::string_view(buffer, length), 0};
}

void TBufferParser::NextWord(std::string& Word) {
  scan::NextWordIn(*this, view_of(buffer_, length_), scan::Schemes::HttpOnly, Word);
}

void TBufferParser::AdjustToWord() { scan::AdjustToWordIn(*this, view_of(buffer_, length_), 0); }

void TBufferParser::ReplaceWord(std::string_view NewWord) {
  // WordStart may equal the length, which inserts at the end.
  if (WordStart < 0 || std::size_t(WordStart) > length_) return;
  const std::size_t start = std::size_t(WordStart);
  // The removed length is cut to what remains after start, and a negative WordLength removes
  // nothing.
  const std::size_t old_len = std::min<std::size_t>(std::size_t(std::max(WordLength, 0)), length_ - start);
  // Length 10, start 4, WordLength 3 and a 5-character word give 12, which needs a capacity of at
  // least 13.
  const std::size_t new_length = length_ - old_len + NewWord.size();
  if (new_length + 1 > capacity_) return;  // would overrun the caller's buffer: refused
  // The refusal above comes before this call, so a refused replacement changes neither EndBound
  // nor the undo record.
  TParser::ReplaceWord(NewWord);
  // The tail moves with its terminator, hence the plus one: in the example 4 bytes go from index 7
  // to index 9, and then the new word fills indices 4 to 8.
  std::memmove(buffer_ + start + NewWord.size(), buffer_ + start + old_len, length_ - start - old_len + 1);
  std::memcpy(buffer_ + start, NewWord.data(), NewWord.size());
  length_ = new_length;
  WordLength = std::int32_t(NewWord.size());
}

bool TBufferParser::DeleteSpace() {
  if (WordStart < 0 || std::size_t(WordStart) >= length_ || buffer_[WordStart] != ' ') return false;
  return TParser::DeleteSpace();
}

void TBufferParser::InsertSpace() {
  const bool has_char = WordStart >= 0 && std::size_t(WordStart) < length_;
  // Replacing the character at WordStart with a space plus that character inserts a space before
  // it; at the end of the text a lone space is added. Replaying keeps the undo record unchanged.
  WordLength = has_char ? 1 : 0;
  Replaying = true;
  ReplaceWord(has_char ? std::string{' ', buffer_[WordStart]} : std::string(" "));
  Replaying = false;
}

std::optional<std::string> TBufferParser::text_near_word(std::int32_t offset, std::int32_t length) const {
  // Positions count from 0 here, so there is no minus one.
  return text_span(std::string_view(buffer_, length_), std::int64_t(WordStart) + offset, length);
}

// ---- String ---------------------------------------------------------------------------

TStringParser::TStringParser(std::string* text) : TParser(text), text_(text) {
  WordStart = 1;
  EndBound = std::int32_t(text->size());
}

void TStringParser::NextWord(std::string& Word) {
  scan::NextWordIn(*this, scan::ViewText{*text_, 1}, scan::Schemes::All, Word);
}

void TStringParser::AdjustToWord() { scan::AdjustToWordIn(*this, scan::ViewText{*text_, 1}, 1); }

void TStringParser::ReplaceWord(std::string_view NewWord) {
  // WordStart - 1 equal to the size appends at the end.
  if (WordStart < 1 || std::size_t(WordStart - 1) > text_->size()) return;
  TParser::ReplaceWord(NewWord);
  // std::string::replace cuts the count to the characters that remain.
  text_->replace(std::size_t(WordStart - 1), std::size_t(std::max(WordLength, 0)), NewWord);
  WordLength = std::int32_t(NewWord.size());
}

bool TStringParser::DeleteSpace() {
  if (WordStart < 1 || std::size_t(WordStart) > text_->size() || (*text_)[std::size_t(WordStart - 1)] != ' ')
    return false;
  return TParser::DeleteSpace();
}

std::optional<std::string> TStringParser::text_near_word(std::int32_t offset, std::int32_t length) const {
  return text_span(*text_, std::int64_t(WordStart) - 1 + offset, length);
}

void TStringParser::InsertSpace() {
  // The same insertion as the buffer parser's, reading the character at 1-based WordStart.
  const bool has_char = WordStart >= 1 && std::size_t(WordStart) <= text_->size();
  WordLength = has_char ? 1 : 0;
  Replaying = true;
  ReplaceWord(has_char ? std::string{' ', (*text_)[std::size_t(WordStart - 1)]} : std::string(" "));
  Replaying = false;
}

}  // namespace lx
