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

inline std::string AsciiLower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return lower;
}

inline bool IsScheme(std::string_view word, Schemes schemes) {
  const std::string lower = AsciiLower(word);
  if (lower == "http") return true;
  return schemes == Schemes::All && (lower == "ftp" || lower == "news");
}

// Schemes of today's addresses, which start one when "://" follows them.
inline bool IsModernScheme(std::string_view lower) {
  static constexpr std::string_view kSchemes[] = {"https", "ftps", "sftp", "file",   "git",    "ssh",   "svn",
                                                  "irc",   "ircs", "ws",   "wss",    "ldap",   "ldaps", "rsync",
                                                  "smb",   "nntp", "nfs",  "gopher", "telnet", "webcal"};
  for (std::string_view s : kSchemes)
    if (s == lower) return true;
  return false;
}

inline constexpr int kPastEnd = -1;
inline constexpr int kBeforeStart = -2;  // a position before the first character: no word character

// Text is an accessor with at(p) -> the character code at p, kPastEnd or kBeforeStart,
// and substr(p, n).

// Whether an address starts where the word [start, start+length) is followed by next.
// With the parser's ModernAddresses the schemes of today count too (https://, mailto:,
// ...), the classic ones for every parser, and so do host names that begin with "www.".
template <typename Text>
bool starts_address(const TParser& p, const Text& t, std::int32_t start, std::int32_t length, int next,
                    Schemes schemes) {
  if (next == '@') return true;
  if (next != ':' && !(next == '.' && p.ModernAddresses)) return false;
  const std::string word = t.substr(start, length);
  if (!p.ModernAddresses) return IsScheme(word, schemes);
  const std::string lower = AsciiLower(word);
  const std::int32_t after = start + length + 1;
  if (next == '.') {
    const int c = t.at(after);
    return lower == "www" && c >= 0 && p.IsWordChar(char(c));
  }
  if (IsScheme(lower, Schemes::All) || lower == "mailto") return true;
  return IsModernScheme(lower) && t.at(after) == '/' && t.at(after + 1) == '/';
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
    if (next >= 0 && starts_address(p, t, start, p.WordLength, next, schemes)) {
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

// The line-by-line scan of the memo parsers, on from Column in Line (lines in all):
// line(n) gives the text of line n, line_index(n) the position of its first character,
// and left(n) is told each time the scan leaves line n. Takes the next word, or sets
// Finished when the lines run out or the word would begin past EndBound. Honours Quoted
// (a quoted line is passed over whole) and HTML (a tag may run across lines); an address
// ends with its line. A Column before the first character counts as no word character.
template <typename LineAt, typename LineIndex, typename Left>
void NextWordInLines(TParser& p, std::int32_t lines, LineAt line, LineIndex line_index, Left left, std::string& word) {
  p.Column += p.WordLength;
  const auto next_line = [&] {
    left(p.Line);
    if (++p.Line >= lines) {
      p.Finished = true;
      return false;
    }
    p.Column = 1;
    return true;
  };
  for (;;) {
    std::string_view s = line(p.Line);
    const auto len = std::int32_t(s.size());
    if (len == 0 || p.Column > len) {
      if (!next_line()) return;
      continue;
    }
    if (p.Quoted && p.QuoteChars.find(s[0]) != std::string::npos) {
      p.Column = len + 1;
      continue;
    }
    int c = p.Column < 1 ? kBeforeStart : static_cast<std::uint8_t>(s[std::size_t(p.Column - 1)]);
    if (p.HTML && c == '<') {
      p.SequenceBroken = true;
      ++p.Column;
      for (;;) {  // to the next '>', across lines if need be
        s = line(p.Line);
        if (p.Column > std::int32_t(s.size())) {
          if (!next_line()) return;
          continue;
        }
        if (s[std::size_t(p.Column - 1)] == '>') break;
        ++p.Column;
      }
      c = '>';
    }
    if (c < 0 || !p.IsWordChar(char(c))) {
      ++p.Column;
      continue;
    }
    p.WordStart = line_index(p.Line) + p.Column;
    if (p.WordStart > p.EndBound) {
      p.Finished = true;
      return;
    }
    TakeWord(p, ViewText{s, 1}, p.Column, Schemes::All, word);
    return;
  }
}

// Moves Column and WordStart back to the first character of the word at Column in the
// line s; never to an earlier line.
inline void AdjustToWordInLine(TParser& p, std::string_view s) {
  while (p.Column > 1 && std::size_t(p.Column) <= s.size() && p.IsWordChar(s[std::size_t(p.Column - 1)])) {
    --p.Column;
    --p.WordStart;
  }
  if (p.Column > 1) {
    ++p.Column;
    ++p.WordStart;
  }
}

// Whether the line s has a blank at Column.
inline bool BlankAtColumn(const TParser& p, std::string_view s) {
  return p.Column >= 1 && std::size_t(p.Column) <= s.size() && s[std::size_t(p.Column - 1)] == ' ';
}

}  // namespace lx::scan
