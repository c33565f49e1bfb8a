// The system's 8-bit code page, Windows-1252: case mapping, case-insensitive comparison,
// and conversion from and to UTF-8 at the edges.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lx {

char AnsiLowerChar(char c);
char AnsiUpperChar(char c);
std::string AnsiLowerCase(std::string_view s);
// Only the ASCII letters A-Z lowered; every other byte stays as it is.
std::string AsciiLowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
// Compares without regard to letter case: <0, 0 or >0.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Unicode code point of a Windows-1252 byte (undefined bytes map to themselves).
char32_t Cp1252ToUnicode(std::uint8_t b);
// Windows-1252 byte of a code point, or -1 when the code page lacks it.
int UnicodeToCp1252(char32_t cp);

// Length of the UTF-8 sequence at s[i] and its code point in cp; 0 when it is malformed.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);

bool IsValidUtf8(std::string_view s);
// Converts UTF-8 to Windows-1252. Returns false (out unspecified) when the text is not
// valid UTF-8 or holds a character the code page lacks.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);
std::string Cp1252ToUtf8(std::string_view s);

// Like Utf8ToCp1252, but never fails: malformed bytes and characters the code page
// lacks become '?'. For showing text, never for text that is stored.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

// The byte that stands in 8-bit text for a character the code page lacks (or a malformed
// byte). It is no character of the code page, so it never belongs to a word.
inline constexpr char kUnmappedChar = '\x81';

// The byte of a code point, or kUnmappedChar when the code page lacks it.
char Cp1252CharOrUnmapped(char32_t cp);

// Where text of any script is scanned for words (lxspell, live spelling), a letter the code
// page lacks becomes this byte instead of kUnmappedChar, so that it stays inside its word
// ("Dvořák" is one word, and one no dictionary of the code page holds). Like
// kUnmappedChar it is no character of the code page.
inline constexpr char kUnmappedLetter = '\x8D';
// Whether cp is a letter, a combining mark or a decimal digit, of any script.
bool IsUnicodeWordChar(char32_t cp);
// The byte of a code point; for one the code page lacks, kUnmappedLetter when it is a
// letter (IsUnicodeWordChar), otherwise kUnmappedChar.
char Cp1252CharOrLetter(char32_t cp);
// Utf16ToCp1252 with letters the code page lacks as kUnmappedLetter: both units of a
// surrogate pair that encodes a letter.
std::string Utf16ToCp1252Letters(std::u16string_view s);
// One byte per UTF-16 code unit, so positions stay aligned with the source; units the
// code page lacks (surrogates included) become kUnmappedChar.
std::string Utf16ToCp1252(std::u16string_view s);
std::u16string Cp1252ToUtf16(std::string_view s);

// How a text file is encoded: UTF-8 when it begins with a UTF-8 byte-order mark or is
// valid UTF-8 holding characters beyond ASCII; 8-bit code-page text otherwise.
enum class TextEncoding { Cp1252, Utf8, Utf8WithMark };
TextEncoding DetectTextEncoding(std::string_view bytes);
// Whether bytes hold characters beyond ASCII and are valid UTF-8: text to read as UTF-8.
bool HoldsUtf8(std::string_view bytes);
// The text without its byte-order mark, when it has one.
std::string_view WithoutUtf8Mark(std::string_view bytes);
// UTF-8 text as code-page text: characters the code page lacks and malformed bytes
// become kUnmappedChar.
std::string Utf8ToCp1252OrUnmapped(std::string_view utf8);
}  // namespace lx
