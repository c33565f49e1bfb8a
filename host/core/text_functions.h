// Text-to-number conversions of the platform (decimal with an optional sign, or
// hexadecimal written "$1F" or "0x1F"; leading blanks are allowed, nothing may follow),
// the current date as text, and the lines of a text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/code_page.h"

namespace lx {

bool TryStrToInt64(std::string_view s, std::int64_t& value);
bool TryStrToInt(std::string_view s, std::int32_t& value);
// Raises EConvertError when s is not an integer in range.
std::int32_t StrToInt(std::string_view s);
std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
std::string IntToStr(std::int64_t value);

// The local date and time now, as "YYYY-MM-DD HH:MM:SS".
std::string NowText();

// s without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view s);

// The text before its first 0x1A byte, the end-of-file mark of 8-bit text files; all of
// the text when it has none.
std::string_view BeforeEofMark(std::string_view text);

// Calls each(line, next) for every line of text, in order. A line ends at CR LF, LF or
// CR; a last line without a line end is a line too, and a line end that closes the text
// starts no further line. next is the offset just past the line's end (one past the text
// for a last line without one).
template <class Each>
void ForEachLine(std::string_view text, Each&& each) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;  // a plain scan: find_first_of searches its set for every byte
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::size_t next = end + 1;
    if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    each(text.substr(i, end - i), next);
    i = next;
  }
}

// "Warning:  Line N is not UTF-8, read as Windows-1252: " and the line's start.
std::string NotUtf8LineWarning(std::uint64_t number, std::string_view line);

// Files of words (word lists, thesaurus sources) are read with their encoding decided
// line by line: a line that is valid UTF-8 is UTF-8, any other is code-page bytes. Calls
// each(line, utf8, next) for every line as ForEachLine does, after a UTF-8 mark, which is
// skipped. In a text that holds UTF-8 (a mark, or a line with characters beyond ASCII), a
// line that is not UTF-8 is most likely a slip: slip(warning) hears of it first, with a
// log line that names it.
template <class Each, class Slip>
void ForEachWordFileLine(std::string_view text, Each&& each, Slip&& slip) {
  const bool marked = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (marked) text.remove_prefix(3);
  bool holds_utf8 = marked;
  ForEachLine(text, [&](std::string_view line, std::size_t) { holds_utf8 = holds_utf8 || HoldsUtf8(line); });
  std::uint64_t number = 0;
  ForEachLine(text, [&](std::string_view line, std::size_t next) {
    ++number;
    const bool utf8 = IsValidUtf8(line);
    if (!utf8 && holds_utf8) slip(NotUtf8LineWarning(number, line));
    each(line, utf8, next + (marked ? 3 : 0));
  });
}
// The lines of text as ForEachLine gives them.
std::vector<std::string_view> LinesOfText(std::string_view text);

}  // namespace lx
