/*
 * Converts and compares Windows-1252 text. A 32-entry table gives the code points of bytes 0x80 to
 * 0x9F, and every other byte stands for its own value. Case tables built at compile time serve
 * case mapping and AnsiCompareText. All UTF-8 input is read through DecodeUtf8, and the converters
 * differ in what a malformed sequence or a missing character yields: failure, '?' or
 * kUnmappedChar. The lossy ones step one byte past malformed input. UTF-16 conversions keep one
 * byte per code unit.
 */
#include "host/core/code_page.h"

#include <algorithm>
#include <array>

namespace lx {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Each byte starts as its own lower and upper case. pair then links a capital with its small
// letter in both tables, so a byte without a partner maps to itself.
struct CaseTables {
  std::array<unsigned char, 256> lower{}, upper{};
  constexpr CaseTables() {
    for (int i = 0; i < 256; ++i) lower[i] = upper[i] = static_cast<unsigned char>(i);
    auto pair = [this](int up, int low) {
      lower[up] = static_cast<unsigned char>(low);
      upper[low] = static_cast<unsigned char>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The range ends at 0xDE, so 0xDF keeps itself in both tables. 0xD7 is skipped, leaving it and
    // 0xF7 unchanged.
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
  }
};
constexpr CaseTables kCase;

}  // namespace

char AnsiLowerChar(char c) { return char(kCase.lower[static_cast<unsigned char>(c)]); }
char AnsiUpperChar(char c) { return char(kCase.upper[static_cast<unsigned char>(c)]); }

std::string AnsiLowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AnsiLowerChar(c);
  return r;
}

std::string AsciiLowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

std::string AnsiUpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AnsiUpperChar(c);
  return r;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int x = kCase.lower[static_cast<unsigned char>(a[i])];
    const int y = kCase.lower[static_cast<unsigned char>(b[i])];
    // Bytes compare by their lowered unsigned value: "abc" against "ABd" gives 'c' - 'd' = -1.
    if (x != y) return x - y;
  }
  // When the common part is equal, the shorter text sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return a.size() == b.size() && AnsiCompareText(a, b) == 0; }

char32_t Cp1252ToUnicode(std::uint8_t b) {
  // Table entries of 0 fall through, so undefined bytes and all bytes outside 0x80..0x9F give
  // their own value.
  if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return b;
}

int UnicodeToCp1252(char32_t cp) {
  // Code points equal to their byte need no lookup. The rest are sought among the 32 table
  // entries, and anything not found gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp && cp != 0) return 0x80 + i;
  return -1;
}

std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else
    return 0;
  // A sequence cut off by the end of s is malformed.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // This rejects overlong forms, values beyond Unicode and surrogates. "\xC3\xA9" gives (0x03 <<
  // 6) | 0x29 = 0xE9 with length 2, while "\xC0\x80" gives 0, which is below the minimum 0x80, and
  // fails.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Writes 1 to 4 bytes depending on the size of cp; for example, 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view s) {
  char32_t cp;
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {  // ASCII, most of any text
      ++i;
      continue;
    }
    const std::size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  char32_t cp;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) return false;
    const int b = UnicodeToCp1252(cp);
    if (b < 0) return false;
    out.push_back(char(b));
    i += n;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) AppendUtf8(out, Cp1252ToUnicode(static_cast<std::uint8_t>(ch)));
  return out;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
  std::string out;
  char32_t cp;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = DecodeUtf8(utf8, i, cp);
    const int b = n ? UnicodeToCp1252(cp) : -1;
    out.push_back(b < 0 ? '?' : char(b));
    i += n ? n : 1;
  }
  return out;
}

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
  // The mark decides before any content check. Otherwise pure ASCII counts as Cp1252, since
  // HoldsUtf8 needs a byte above 0x7F.
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) return TextEncoding::Utf8WithMark;
  return HoldsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1252;
}

bool HoldsUtf8(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }) && IsValidUtf8(bytes);
}

std::string_view WithoutUtf8Mark(std::string_view bytes) {
  return bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark ? bytes.substr(kUtf8Mark.size()) : bytes;
}

std::string Utf8ToCp1252OrUnmapped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  char32_t cp;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = DecodeUtf8(utf8, i, cp);
    out.push_back(n ? Cp1252CharOrUnmapped(cp) : kUnmappedChar);
    i += n ? n : 1;
  }
  return out;
}

char Cp1252CharOrUnmapped(char32_t cp) {
  const int b = UnicodeToCp1252(cp);  // surrogates are no characters of the code page
  return b < 0 ? kUnmappedChar : char(b);
}

char Cp1252CharOrLetter(char32_t cp) {
  const int b = UnicodeToCp1252(cp);
  if (b >= 0) return char(b);
  return IsUnicodeWordChar(cp) ? kUnmappedLetter : kUnmappedChar;
}

std::string Utf16ToCp1252Letters(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t unit = s[i];
    // A high surrogate followed by a low one forms a pair. A lone surrogate goes to
    // Cp1252CharOrLetter as a single unit.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
    if (!pair) {
      out.push_back(Cp1252CharOrLetter(unit));
      continue;
    }
    // The units D835 DC00 give 0x10000 + (0x35 << 10) + 0 = 0x1D400.
    const char32_t cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
    // Two bytes for the two units keep output positions aligned with the source.
    out.append(2, IsUnicodeWordChar(cp) ? kUnmappedLetter : kUnmappedChar);
    ++i;
  }
  return out;
}

std::string Utf16ToCp1252(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t unit : s) out.push_back(Cp1252CharOrUnmapped(unit));
  return out;
}

std::u16string Cp1252ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char ch : s) out.push_back(char16_t(Cp1252ToUnicode(static_cast<std::uint8_t>(ch))));
  return out;
}

}  // namespace lx
