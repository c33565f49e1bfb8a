/*
 * Checks the text helpers: integer parsing in decimal and hex with its three ways of reporting
 * failure, blank trimming, and splitting text into lines with the end-of-file mark cut off.
 * ForEachLine reports each line together with the offset where the next one begins, and
 * BeforeEofMark feeds LinesOfText.
 */
#include "host/core/text_functions.h"

#include <gtest/gtest.h>

#include "host/core/errors.h"

namespace lx {
namespace {

TEST(Convert, IntegersInTheirWrittenForms) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-42", true, -42},
      {"+7", true, 7},
      {"  12", true, 12},
      {"$1F", true, 31},
      {"0x1f", true, 31},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"1.5", false, 0},
      {"abc", false, 0},
      {"99999999999999999999", false, 0},
  };
  // Hex is read as 32 bits, so "$FFFFFFFF" gives -1, but decimal is range-checked, so "2147483648"
  // fails. Blanks are allowed only before the number, and a sign or "$" alone is no number.
  for (const Case& c : cases) {
    // 123 is a marker: a failed TryStrToInt must leave the output untouched.
    std::int32_t v = 123;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(v, 123) << c.text;
      // On the same input StrToInt throws EConvertError and StrToIntDef returns its default.
      EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
      EXPECT_EQ(StrToIntDef(c.text, -5), -5);
    }
  }
}

TEST(Convert, TrimBlanksKeepsInnerBlanksAndOtherBytes) {
  EXPECT_EQ(TrimBlanks(" \t a b \t"), "a b");
  // Only spaces and tabs are trimmed; CR and LF stay.
  EXPECT_EQ(TrimBlanks(" \r\n "), "\r\n");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(Lines, EachLineComesWithTheOffsetAfterItsLineEnd) {
  using Line = std::pair<std::string, std::size_t>;
  struct Case {
    std::string_view text;
    std::vector<Line> lines;
  } cases[] = {
      {"a\r\nbc\rd\n", {{"a", 3}, {"bc", 6}, {"d", 8}}},
      {"a\r\r\n", {{"a", 2}, {"", 4}}},
      {"\n\rx", {{"", 1}, {"", 2}, {"x", 4}}},  // a last line without a line end ends one past the text
      {"a\x1A"
       "b",
       {{"a\x1A"
         "b",
         4}}},  // the end-of-file mark is an ordinary byte here
      {"", {}},
  };
  // The offsets count past the line end. "a\r\nbc\rd\n" gives 3 after the CR LF, 6 after the lone
  // CR and 8 after the LF. In "a\r\r\n" the lone CR ends "a" at 2 and the CR LF ends an empty line
  // at 4.
  for (const Case& c : cases) {
    std::vector<Line> lines;
    ForEachLine(c.text, [&](std::string_view line, std::size_t next) { lines.emplace_back(line, next); });
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  // Everything from the first mark on is dropped, later marks included.
  EXPECT_EQ(BeforeEofMark("one\r\ntwo\x1A"
                          "three\x1A"),
            "one\r\ntwo");
  EXPECT_EQ(BeforeEofMark("no mark"), "no mark");
  // A mark at the very start leaves no text and so no lines.
  EXPECT_EQ(LinesOfText(BeforeEofMark("\x1A"
                                    "after")),
            std::vector<std::string_view>{});
}

}  // namespace
}  // namespace lx
