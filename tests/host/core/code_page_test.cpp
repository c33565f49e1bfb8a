/*
 * Tests the Windows-1252 helpers: case mapping and case-insensitive comparison, conversion to and
 * from UTF-8 and UTF-16, and the kUnmappedChar and kUnmappedLetter placeholders for characters the
 * code page lacks. Utf8Text and Utf16Text present a source string as one code-page byte per
 * character. The tests check that positions in text() map to offsets in source(), that replace()
 * splices into the source, and that source characters edits do not cover come back unchanged,
 * malformed bytes included.
 */
#include "host/core/code_page.h"

#include <gtest/gtest.h>

#include "host/core/encoded_text.h"

namespace lx {
namespace {

TEST(CodePage, CaseMappingFollowsWindows1252Letters) {
  struct Case {
    unsigned char upper, lower;
  } pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xC9, 0xE9}, {0xDE, 0xFE},
               {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
  for (const Case& c : pairs) {
    // Each pair is checked both ways, so lowering and raising must agree on every letter listed.
    EXPECT_EQ(AnsiLowerChar(char(c.upper)), char(c.lower)) << int(c.upper);
    EXPECT_EQ(AnsiUpperChar(char(c.lower)), char(c.upper)) << int(c.lower);
  }
  // Characters without a partner in the code page stay as they are.
  for (int c : {0xD7, 0xF7, 0xDF, 0xB5, 0xAA, int('1'), int('\'')}) {
    EXPECT_EQ(AnsiLowerChar(char(c)), char(c)) << int(c);
    EXPECT_EQ(AnsiUpperChar(char(c)), char(c)) << int(c);
  }
  // Whole strings map byte by byte with the same table, bytes above 0x7F included.
  EXPECT_EQ(AnsiUpperCase("\xE9t\xE9 \x9C"
                          "uvre"),
            "\xC9T\xC9 \x8C"
            "UVRE");
  EXPECT_EQ(AnsiLowerCase("\xC9T\xC9"), "\xE9t\xE9");
}

TEST(CodePage, TextComparisonIgnoresCaseOnly) {
  // Only case is ignored: the sign still orders by letter, and a prefix or the empty string sorts
  // first.
  EXPECT_EQ(AnsiCompareText("\xC9T\xC9", "\xE9t\xE9"), 0);
  EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
  EXPECT_GT(AnsiCompareText("abcd", "ABC"), 0);
  EXPECT_LT(AnsiCompareText("", "a"), 0);
  EXPECT_TRUE(
      AnsiSameText("Stra\xDF"
                   "e",
                   "STRA\xDF"
                   "E"));
  // The trailing space makes the texts differ, since length counts.
  EXPECT_FALSE(AnsiSameText("a", "a "));
}

TEST(CodePage, Utf8ConversionOfEveryDefinedByte) {
  // Every byte from 1 to 255 goes to UTF-8 and back. For the five undefined bytes Utf8ToCp1252
  // must report failure; for all the others the round trip must give the same byte.
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, char(b));
    const std::string utf8 = Cp1252ToUtf8(one);
    std::string back;
    const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    EXPECT_EQ(Utf8ToCp1252(utf8, back), !undefined) << b;
    if (!undefined) {
      EXPECT_EQ(back, one) << b;
    }
  }
  EXPECT_EQ(Cp1252ToUtf8("\x80\x99"), "\xE2\x82\xAC\xE2\x84\xA2");  // euro, trade mark
  std::string out;
  EXPECT_FALSE(Utf8ToCp1252("\xE2\x82", out));                  // cut short
  EXPECT_FALSE(Utf8ToCp1252("\xC3\xA9\xF0\x9F\x98\x80", out));  // an emoji is not in the code page
  EXPECT_FALSE(Utf8ToCp1252("\xC0\xAF", out));                  // overlong
  // The lossy form does not stop: the two-byte character converts, the four-byte emoji becomes one
  // '?', and the '!' after it is kept.
  EXPECT_EQ(Utf8ToCp1252Lossy("\xC3\xA9\xF0\x9F\x98\x80!"), "\xE9?!");
}

TEST(CodePage, Utf16KeepsOneBytePerCodeUnit) {
  const std::u16string s = u"\u00E9\u20AC\u0416\U0001F600x";  // é € Ж, an emoji, x
  // Each UTF-16 code unit gives one byte: the emoji is a surrogate pair, so it makes two
  // kUnmappedChar bytes, and Ж a third.
  EXPECT_EQ(Utf16ToCp1252(s), std::string("\xE9\x80") + kUnmappedChar + kUnmappedChar + kUnmappedChar + "x");
  EXPECT_EQ(Cp1252ToUtf16("\xE9\x80\x9Fx"), u"\u00E9\u20AC\u0178x");
}

// Letters (and marks and digits) of every script, for scanning words of Unicode text:
// the code page lacks them, yet they stay inside their words.
TEST(CodePage, LettersTheCodePageLacksAreToldApart) {
  struct Case {
    char32_t cp;
    bool word;
  };
  const Case cases[] = {
      {U'a', true},          {U'7', true},           {U'\u00E9', true},  {U'\u00D7', false},  // ×
      {U'\u0159', true},     {U'\u0416', true},      {U'\u65E5', true},  {U'\u0301', true},   // ř Ж 日, a mark
      {U'\u0663', true},     {U'\u2192', false},     {U'\u2019', false}, {U'\u060C', false},  // ٣ → ’ ،
      {U'\U0001D400', true}, {U'\U0001F600', false}, {U' ', false},      {U'\u00B5', true}};
  // Letters, digits and marks of any script are word characters; symbols, punctuation (the right
  // quote too), emoji and space are not.
  for (const Case& c : cases) EXPECT_EQ(IsUnicodeWordChar(c.cp), c.word) << std::hex << std::uint32_t(c.cp);
  // Cp1252CharOrLetter gives the code-page byte if there is one, else kUnmappedLetter for a word
  // character, else kUnmappedChar.
  EXPECT_EQ(Cp1252CharOrLetter(U'\u0159'), kUnmappedLetter);
  EXPECT_EQ(Cp1252CharOrLetter(U'\u2192'), kUnmappedChar);
  EXPECT_EQ(Cp1252CharOrLetter(U'\u00E9'), '\xE9');
  const std::string l(1, kUnmappedLetter), u(1, kUnmappedChar);
  // Trace per code unit: ř is a letter; U+1D400's two surrogates give two letters; the emoji's two
  // give two kUnmappedChar; the lone surrogate gives a third.
  EXPECT_EQ(Utf16ToCp1252Letters(u"\u0159\U0001D400\U0001F600\xD800x"), l + l + l + u + u + u + "x");
}

TEST(EncodedText, EditsReachTheSourceAndLeaveUnmappedCharactersAlone) {
  // "naïve 😀 café Ж"
  Utf8Text t("na\xC3\xAFve \xF0\x9F\x98\x80 caf\xC3\xA9 \xD0\x96");
  const std::string u(1, kUnmappedChar), letter(1, kUnmappedLetter);
  // Each character is one byte of text: the two-byte ï becomes one byte, the emoji kUnmappedChar,
  // Ж kUnmappedLetter.
  EXPECT_EQ(t.text(), "na\xEFve " + u + " caf\xE9 " + letter);
  // Text index 6 is the emoji; before it, "na", ï (2 bytes) and "ve " take 7 source bytes.
  EXPECT_EQ(t.source_offset(6), 7u);   // the emoji
  EXPECT_EQ(t.source_offset(8), 12u);  // "café"
  // A byte offset inside the emoji's bytes 7 to 10 maps back to its one text index.
  EXPECT_EQ(t.text_position(9), 6u);   // inside the emoji
  EXPECT_EQ(t.source_offset(t.text().size()), t.source().size());

  // The four characters of "café" cover five source bytes; the replacement is written into the
  // source in its place.
  t.replace(8, 4, "coffee");
  EXPECT_EQ(t.source(), "na\xC3\xAFve \xF0\x9F\x98\x80 coffee \xD0\x96");
  // The code-page byte in the replacement reaches the source as its two-byte UTF-8 form.
  t.replace(0, 5, "NA\xCFVE");
  EXPECT_EQ(t.source(), "NA\xC3\x8FVE \xF0\x9F\x98\x80 coffee \xD0\x96");
  EXPECT_EQ(t.text(), "NA\xCFVE " + u + " coffee " + letter);
  // Ж now follows "NAÏVE " (7 bytes), the emoji (4), a space and "coffee " (7): offset 19.
  EXPECT_EQ(t.source_offset(15), 19u);  // Ж moved with the edits
  t.replace(t.text().size(), 0, "!");
  EXPECT_EQ(t.source(), "NA\xC3\x8FVE \xF0\x9F\x98\x80 coffee \xD0\x96!");
}

TEST(EncodedText, MalformedBytesComeBackAsTheyWere) {
  const std::string source = "a\xFF\xC3 b\xE2\x82";
  Utf8Text t(source);
  // Each malformed byte counts as one character: a, FF, C3, space, b, E2, 82 make 7.
  EXPECT_EQ(t.text().size(), 7u);
  // Only the space is replaced; the malformed bytes either side return as they were.
  t.replace(3, 1, "  ");
  EXPECT_EQ(t.source(), "a\xFF\xC3  b\xE2\x82");
  Utf8Text same(source);
  // An empty edit leaves the source byte for byte the same.
  same.replace(0, 0, "");
  EXPECT_EQ(same.source(), source);
}

TEST(EncodedText, Utf16PositionsEqualSourceOffsets) {
  // Text positions are UTF-16 units, so the emoji takes two and "d" is at 3 in both.
  Utf16Text t(u"\U0001F600 d\u00E9j\u00E0");
  EXPECT_EQ(t.text().size(), t.source().size());
  EXPECT_EQ(t.source_offset(3), 3u);
  t.replace(3, 4, "deja");
  EXPECT_EQ(t.source(), u"\U0001F600 deja");
  t.replace(0, 2, "");  // an edit that covers the unmapped units removes them
  EXPECT_EQ(t.source(), u" deja");
}

}  // namespace
}  // namespace lx
