// The word-scanning rules every parser shares: word characters, HTML tags skipped
// between words, and e-mail and web addresses taken as one word.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "lxpack/parse/parsers.h"

namespace lx::scan {

// Characters that end an address.
inline bool IsAddressBreak(int c) {
  switch (c) {
    case '\r':
    case '\n':
    case '\t':
    case ' ':
    case '"':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case '<':
    case '>':
    case '\'': return true;
    default: return false;
  }
}

// Which scheme words start a web address: the buffer parser knows only "http".
enum class Schemes { HttpOnly, All };

inline bool IsScheme(std::string_view word, Schemes schemes) {
  std::string lower(word);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  if (lower == "http") return true;
  return schemes == Schemes::All && (lower == "ftp" || lower == "news");
}

inline constexpr int kPastEnd = -1;
inline constexpr int kBeforeStart = -2;  // a position before the first character: no word character

// Text is an accessor with at(p) -> the character code at p, kPastEnd or kBeforeStart,
// and substr(p, n).

// Whether an address starts where the word [start, start+length) is followed by next.
template <typename Text>
bool starts_address(const Text& t, std::int32_t start, std::int32_t length, int next, Schemes schemes) {
  if (next == '@') return true;
  return next == ':' && IsScheme(t.substr(start, length), schemes);
}

// Takes the word whose first character is at start (a word character): its run of word
// characters, extended with Internet on to a whole address up to the next address break.
// Sets WordLength, IsAddress and SequenceBroken for an address, and CurrentWord and word.
template <typename Text>
void TakeWord(TParser& p, const Text& t, std::int32_t start, Schemes schemes, std::string& word) {
  p.WordLength = 1;
  for (int c; (c = t.at(start + p.WordLength)) >= 0 && p.IsWordChar(char(c));) ++p.WordLength;
  if (p.Internet) {
    const int next = t.at(start + p.WordLength);
    if (next >= 0 && starts_address(t, start, p.WordLength, next, schemes)) {
      for (int c; (c = t.at(start + p.WordLength)) >= 0 && !IsAddressBreak(c);) ++p.WordLength;
      p.IsAddress = true;
      p.SequenceBroken = true;
    }
  }
  p.CurrentWord = t.substr(start, p.WordLength);
  word = p.CurrentWord;
}

// Finds the next word from WordStart + WordLength within the parser's bounds, as the
// string and buffer parsers (and the single-line edit) do.
template <typename Text>
void NextWordIn(TParser& p, const Text& t, Schemes schemes, std::string& word) {
  p.IsAddress = false;
  p.SequenceBroken = false;
  p.WordStart += p.WordLength;
  for (;;) {
    const int c = t.at(p.WordStart);
    if (c == kPastEnd || p.WordStart > p.EndBound) break;
    if (c >= 0 && p.IsWordChar(char(c))) break;
    if (p.HTML && c == '<') {
      p.SequenceBroken = true;
      while (t.at(p.WordStart) != kPastEnd && t.at(p.WordStart) != '>') ++p.WordStart;
    }
    ++p.WordStart;
  }
  if (t.at(p.WordStart) == kPastEnd || p.WordStart > p.EndBound) {
    p.Finished = true;
    return;
  }
  TakeWord(p, t, p.WordStart, schemes, word);
}

// Moves WordStart back to the first character of the word containing it.
template <typename Text>
void AdjustToWordIn(TParser& p, const Text& t, std::int32_t first) {
  for (int c; p.WordStart > first && (c = t.at(p.WordStart)) >= 0 && p.IsWordChar(char(c));) --p.WordStart;
  if (p.WordStart > first) ++p.WordStart;
}

// A view of contiguous text whose first character has position `first`.
struct ViewText {
  std::string_view text;
  std::int32_t first;
  int at(std::int32_t p) const {
    if (p < first) return kBeforeStart;
    const auto i = std::size_t(p - first);
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : kPastEnd;
  }
  std::string substr(std::int32_t p, std::int32_t n) const {
    return std::string(text.substr(std::size_t(p - first), std::size_t(n)));
  }
};

}  // namespace lx::scan
