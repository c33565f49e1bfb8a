/*
 * Checks the two in-memory parsers, TStringParser over a std::string and TBufferParser over a
 * character array, first on a shared table of scanning cases and then on bounds, replacement,
 * capacity and blanks. expect_both_parsers_find gives both parsers the same HTML, Internet and
 * ModernAddresses settings and compares every word with its start and its address and broken
 * flags. The string parser's starts count from 1, and the buffer parser's are expected one lower.
 * Under the classic address setting the two are shown to split scheme words differently.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "parse_helpers.h"

namespace lx {
namespace {

using testing::all_words;
using testing::Found;
using testing::words_only;

struct ScanCase {
  const char* text;
  // html makes the parsers skip tags and internet keeps an address as one word; in the table,
  // words after a skipped tag and addresses both come back flagged as broken.
  bool html, internet;
  std::vector<Found> want;  // positions from 1; the buffer parser reports one less
};

// Rules both in-memory parsers share.
const ScanCase kShared[] = {
    {"I am a", false, true, {{"I", 1, false, false}, {"am", 3, false, false}, {"a", 6, false, false}}},
    {"<p>word</p> second", true, true, {{"word", 4, false, true}, {"second", 13, false, true}}},
    {"<p>word</p> second",
     false,
     true,
     {{"p", 2, false, false}, {"word", 4, false, false}, {"p", 10, false, false}, {"second", 13, false, false}}},
    {"word <never closed", true, true, {{"word", 1, false, false}}},
    {"mail john@example.com.", false, true, {{"mail", 1, false, false}, {"john@example.com.", 6, true, true}}},
    {"mail john@example.com.",
     false,
     false,
     {{"mail", 1, false, false}, {"john", 6, false, false}, {"example", 11, false, false}, {"com", 19, false, false}}},
    {"first.last@x.org, ok",
     false,
     true,
     {{"first", 1, false, false}, {"last@x.org", 7, true, true}, {"ok", 19, false, false}}},
    {"(see http://a.b/c?d=e) x",
     false,
     true,
     {{"see", 2, false, false}, {"http://a.b/c?d=e", 6, true, true}, {"x", 24, false, false}}},
    {"https://a.b", false, true, {{"https", 1, false, false}, {"a", 9, false, false}, {"b", 11, false, false}}},
    {"url http://end", false, true, {{"url", 1, false, false}, {"http://end", 5, true, true}}},
    {"don't 'quoted rock&roll half-way a/b",
     false,
     true,
     {{"don't", 1, false, false},
      {"'quoted", 7, false, false},
      {"rock&roll", 15, false, false},
      {"half", 25, false, false},
      {"way", 30, false, false},
      {"a", 34, false, false},
      {"b", 36, false, false}}},
    {"", false, true, {}},
    {"  ...  ", false, true, {}},
};

// Takes the vector by value and lowers each start by one, turning the table's 1-based starts into
// the buffer parser's; "am" at 3, for example, becomes 2.
std::vector<Found> minus_one(std::vector<Found> v) {
  for (Found& f : v) --f.start;
  return v;
}

// Each case gets its own copy of the text for each parser, and both parsers get identical flags,
// so only the positions differ.
void expect_both_parsers_find(const std::vector<ScanCase>& cases, bool modern) {
  for (const ScanCase& c : cases) {
    std::string s = c.text;
    TStringParser sp(&s);
    sp.HTML = c.html;
    sp.Internet = c.internet;
    sp.ModernAddresses = modern;
    EXPECT_EQ(all_words(sp), c.want) << "string: " << c.text;

    std::string b = c.text;
    // The capacity includes the terminating NUL that std::string keeps after its data.
    TBufferParser bp(b.data(), b.size() + 1);
    bp.HTML = c.html;
    bp.Internet = c.internet;
    bp.ModernAddresses = modern;
    EXPECT_EQ(all_words(bp), minus_one(c.want)) << "buffer: " << c.text;
  }
}

// The shared table under the classic address rule.
TEST(MemoryParsers, ScanningRules) {
  expect_both_parsers_find(std::vector<ScanCase>(std::begin(kShared), std::end(kShared)), false);
}

// Today's addresses: the common schemes with "://", mailto: and www. host names, alike
// in both parsers; a scheme of today without "//", or "www" not followed by a host, is
// no address.
TEST(MemoryParsers, ModernAddressesAreOneWord) {
  const std::vector<ScanCase> cases = {
      {"https://a.b/c, x", false, true, {{"https://a.b/c", 1, true, true}, {"x", 16, false, false}}},
      {"see www.gnu.org/licenses/.",
       false,
       true,
       {{"see", 1, false, false}, {"www.gnu.org/licenses/.", 5, true, true}}},
      {"WWW.X.ORG", false, true, {{"WWW.X.ORG", 1, true, true}}},
      {"git://g.org ssh://h mailto:a@b.c",
       false,
       true,
       {{"git://g.org", 1, true, true}, {"ssh://h", 13, true, true}, {"mailto:a@b.c", 21, true, true}}},
      {"news:comp.lang ftp://f.org", false, true, {{"news:comp.lang", 1, true, true}, {"ftp://f.org", 16, true, true}}},
      {"file: x www. y",
       false,
       true,
       {{"file", 1, false, false}, {"x", 7, false, false}, {"www", 9, false, false}, {"y", 14, false, false}}},
      {"https://a.b", false, false, {{"https", 1, false, false}, {"a", 9, false, false}, {"b", 11, false, false}}},
  };
  // Modern rule on for both parsers; the last case shows that with Internet off even a modern
  // scheme splits.
  expect_both_parsers_find(cases, true);
}

TEST(MemoryParsers, SchemeWordsDifferBetweenParsersUnderTheClassicRule) {
  std::string s = "see news:comp.lang and ftp://f.org";
  TStringParser sp(&s);
  sp.ModernAddresses = false;
  EXPECT_EQ(words_only(sp), (std::vector<std::string>{"see", "news:comp.lang", "and", "ftp://f.org"}));
  std::string b = s;
  TBufferParser bp(b.data());
  bp.ModernAddresses = false;
  EXPECT_EQ(words_only(bp), (std::vector<std::string>{"see", "news", "comp", "lang", "and", "ftp", "f", "org"}));
  std::string caps = "HTTP://X.ORG/a,b";
  TBufferParser bp2(caps.data());
  bp2.ModernAddresses = false;
  EXPECT_EQ(words_only(bp2), (std::vector<std::string>{"HTTP://X.ORG/a", "b"}));
}

// Any start inside "cat", positions 5 to 7 counted from 1, moves WordStart back to the word's
// first letter.
TEST(MemoryParsers, BoundsAdjustToTheWord) {
  for (int start : {5, 6, 7}) {
    std::string s = "the cat";
    TStringParser p(&s);
    p.SetBounds(start, 7);
    EXPECT_EQ(p.WordStart, 5) << start;
    EXPECT_EQ(words_only(p), std::vector<std::string>{"cat"}) << start;
  }
  std::string s = "the cat dog";
  TStringParser p(&s);
  p.SetBounds(1, 5);  // a word may begin at the end bound and run past it
  EXPECT_EQ(words_only(p), (std::vector<std::string>{"the", "cat"}));
  std::string b = "one two";
  TBufferParser bp(b.data());
  // The buffer parser counts from 0: "two" starts at 4, so a start at 5 moves back to 4.
  bp.SetBounds(5, 6);
  EXPECT_EQ(bp.WordStart, 4);
}

// An equal-length replacement leaves the end bound at 7; replacing the same word again with one
// more letter shifts the bound to 8 and the next word "cat" to 6.
TEST(MemoryParsers, ReplaceWordMovesTheEndBound) {
  std::string s = "teh cat";
  TStringParser p(&s);
  std::string w;
  p.NextWord(w);
  p.ReplaceWord("the");
  EXPECT_EQ(s, "the cat");
  EXPECT_EQ(p.WordLength, 3);
  EXPECT_EQ(p.EndBound, 7);
  p.ReplaceWord("thee");
  EXPECT_EQ(s, "thee cat");
  EXPECT_EQ(p.EndBound, 8);
  p.NextWord(w);
  EXPECT_EQ(w, "cat");
  EXPECT_EQ(p.WordStart, 6);
}

TEST(MemoryParsers, BufferRefusesToGrowPastItsCapacity) {
  char buf[16] = "teh cat";
  // buf holds 16 bytes but the parser is told 8, the length of "teh cat" plus its NUL.
  TBufferParser tight(buf, 8);
  std::string w;
  tight.NextWord(w);
  tight.AddUndo();
  tight.ReplaceWord("thee");  // needs 9 bytes: refused, nothing changes
  EXPECT_STREQ(buf, "teh cat");
  EXPECT_EQ(tight.EndBound, 6);
  EXPECT_EQ(tight.WordLength, 3);
  // The refused replacement leaves the undo record taken before it still holding "teh" as its new
  // text.
  EXPECT_EQ(tight.UndoList.back()->NewText, "teh");
  // An equal-length replacement fits and goes through.
  tight.ReplaceWord("the");
  EXPECT_STREQ(buf, "the cat");

  // With the full 16 bytes, "these cat" (9 characters plus NUL) fits and the end bound moves from
  // 6 to 8.
  TBufferParser roomy(buf, sizeof buf);
  roomy.NextWord(w);
  roomy.ReplaceWord("these");
  EXPECT_STREQ(buf, "these cat");
  EXPECT_EQ(roomy.EndBound, 8);

  char exact[] = "ab";
  auto p = GetParser(pBuffer, exact);  // no capacity given: never longer than at the start
  p->NextWord(w);
  p->ReplaceWord("abc");
  EXPECT_STREQ(exact, "ab");
  // The shorter "x" shrinks the text; inserting a blank at the word's start brings it back to two
  // characters, which the starting length allows.
  p->ReplaceWord("x");
  p->InsertSpace();
  EXPECT_STREQ(exact, " x");
}

// WordStart 4 lies just past "abc" counted from 1, so the blank is appended and the end bound
// follows; DeleteSpace then refuses a position past the end and one holding a letter, returning
// false and changing nothing.
TEST(MemoryParsers, SpacesAtTheEnd) {
  std::string s = "abc";
  TStringParser p(&s);
  p.WordStart = 4;
  p.InsertSpace();
  EXPECT_EQ(s, "abc ");
  EXPECT_EQ(p.EndBound, 4);
  p.WordStart = 5;
  EXPECT_FALSE(p.DeleteSpace());
  p.WordStart = 3;
  EXPECT_FALSE(p.DeleteSpace());
  EXPECT_EQ(s, "abc ");
  std::string t = "x  a";
  TStringParser q(&t);
  // Position 2 is the first of the two blanks, so one is deleted and the end bound drops from 4 to
  // 3.
  q.WordStart = 2;
  EXPECT_TRUE(q.DeleteSpace());
  EXPECT_EQ(t, "x a");
  EXPECT_EQ(q.EndBound, 3);
  // Going back to the first word with no length restarts the scan at "x".
  q.WordStart = 1;
  q.WordLength = 0;
  EXPECT_EQ(words_only(q), (std::vector<std::string>{"x", "a"}));  // the last word is still in range
}

}  // namespace
}  // namespace lx
