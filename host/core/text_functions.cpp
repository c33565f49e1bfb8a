/*
 * Parses integer text by hand into an unsigned magnitude, checking for overflow at each digit.
 * TryStrToInt then narrows the result to 32 bits, and StrToInt and StrToIntDef wrap it. Also
 * provides small text helpers, several of which return views into their argument.
 */
#include "host/core/text_functions.h"

#include <ctime>
#include <limits>

#include "host/core/errors.h"

namespace lx {

bool TryStrToInt64(std::string_view s, std::int64_t& value) {
  // Only spaces are skipped, not tabs; an empty text or one of spaces fails.
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  unsigned base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it, such as "-" or "$", fails here.
  if (i == s.size()) return false;
  // Hexadecimal may use all 64 bits (a bit pattern); decimal must fit the signed range.
  const std::uint64_t limit = base == 16 ? std::numeric_limits<std::uint64_t>::max()
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max()) + negative;
  std::uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = unsigned(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = unsigned(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = unsigned(c - 'A' + 10);
    else
      return false;
    // Tests magnitude * base + digit <= limit without overflowing; the negative decimal limit is
    // one higher, so "-9223372036854775808" passes and "9223372036854775808" fails.
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  // Negating the unsigned magnitude avoids a signed overflow for the most negative value;
  // "$FFFFFFFFFFFFFFFF" comes out as -1.
  value = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
  return true;
}

bool TryStrToInt(std::string_view s, std::int32_t& value) {
  std::int64_t v;
  if (!TryStrToInt64(s, v)) return false;
  // After TryStrToInt64 succeeds, a $, x or X can only be part of the prefix.
  const bool hex = s.find_first_of("$xX") != std::string_view::npos;
  // A hexadecimal bit pattern of up to 32 bits stands for the signed value it encodes.
  if (hex && v >= 0 && v <= 0xFFFFFFFF) v = std::int32_t(std::uint32_t(v));
  // So "$FFFFFFFF" gives -1, while decimal "4294967295" and "-$FFFFFFFF" fail here.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  value = std::int32_t(v);
  return true;
}

std::int32_t StrToInt(std::string_view s) {
  std::int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

std::int32_t StrToIntDef(std::string_view s, std::int32_t def) {
  std::int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string NowText() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string_view BeforeEofMark(std::string_view text) { return text.substr(0, text.find('\x1A')); }

std::string NotUtf8LineWarning(std::uint64_t number, std::string_view line) {
  const std::string_view shown = line.substr(0, 60);
  return "Warning:  Line " + std::to_string(number) + " is not UTF-8, read as Windows-1252: " + std::string(shown) +
         (shown.size() < line.size() ? "..." : "");
}

// The views point into text, which must outlive the vector.
std::vector<std::string_view> LinesOfText(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::string_view line, std::size_t) { lines.push_back(line); });
  return lines;
}

}  // namespace lx
