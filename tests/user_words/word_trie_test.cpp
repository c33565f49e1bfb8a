/*
 * Tests for TTrie and its two list wrappers. They cover exact, case-sensitive lookup, sibling
 * order by unsigned byte, LastData as left by matched and failed walks, and removing one word
 * without touching words that share its prefix. TTrieStringList keeps one Words entry per
 * addition, and TTrieLookupList gives back the replacement stored for a word.
 */
#include "lxpack/user_words/word_trie.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

// Proper prefixes such as "ca" and "do", the empty string and another letter case ("Cat") all
// miss, even though their nodes or neighbours exist.
TEST(Trie, LookupIsExactAndCaseSensitive) {
  TTrie t;
  for (const char* w : {"cat", "car", "care", "dog", "a", "\xE9t\xE9"}) t.AddWord(w);
  struct Case {
    const char* word;
    bool found;
  } cases[] = {{"cat", true},  {"car", true},   {"care", true}, {"a", true},  {"\xE9t\xE9", true}, {"ca", false},
               {"Cat", false}, {"cars", false}, {"", false},    {"b", false}, {"do", false},       {"dogs", false}};
  for (const Case& c : cases) EXPECT_EQ(t.Lookup(c.word), c.found) << c.word;
}

// A byte at or above 0x80 lands after 'z', so siblings compare as unsigned bytes rather than as
// signed char.
TEST(Trie, SiblingsStayOrderedByUnsignedCode) {
  TTrie t;
  for (const char* w : {"m", "\xFC", "a", "z", "b"}) t.AddWord(w);
  std::string order;
  // The root's children are walked through FirstChild and then NextSibling, which is the order the
  // trie keeps them in.
  for (const TTrieNode* n = t.TrieRoot().FirstChild; n; n = n->NextSibling) order.push_back(char(n->Character));
  EXPECT_EQ(order, "abmz\xFC");
}

TEST(Trie, LastDataFollowsMatchedNodes) {
  TTrie t;
  t.AddWordData("cart", 7);
  EXPECT_FALSE(t.Lookup("car"));  // a proper prefix: not a word, but its node was reached
  EXPECT_EQ(t.LastData, 0);
  EXPECT_TRUE(t.Lookup("cart"));
  EXPECT_EQ(t.LastData, 7);
  EXPECT_FALSE(t.Lookup("cab"));  // a failed walk leaves LastData alone
  EXPECT_EQ(t.LastData, 7);
  // Clear resets LastData to -1 but keeps CurrentData, so the next AddWord still stores 7 from the
  // earlier AddWordData.
  t.Clear();
  EXPECT_EQ(t.LastData, -1);
  t.AddWord("x");  // Clear keeps CurrentData
  EXPECT_TRUE(t.Lookup("x"));
  EXPECT_EQ(t.LastData, 7);
}

TEST(Trie, RemoveWordClearsOnlyThatWord) {
  TTrie t;
  for (const char* w : {"apple", "berry", "cherry", "cherries"}) t.AddWord(w);
  // "cherry" and "cherries" share a path, so removing one must leave the other. Removing a word
  // never added must change nothing.
  t.RemoveWord("cherry");  // third child of the root
  t.RemoveWord("never-added");
  EXPECT_FALSE(t.Lookup("cherry"));
  EXPECT_TRUE(t.Lookup("cherries"));
  EXPECT_TRUE(t.Lookup("apple"));
  t.AddWord("cherry");
  EXPECT_TRUE(t.Lookup("cherry"));
}

// Words gets one entry per addition, even for words equal ignoring case, while the trie itself
// stays case-sensitive.
TEST(TrieStringList, KeepsWordsPerAdditionAndRemovesCaseInsensitively) {
  TTrieStringList t;
  t.AddWord("Hello");
  t.AddWordData("hello", 3);
  t.AddWord("world");
  EXPECT_EQ(t.Words.Count(), 3);
  t.RemoveWord("hello");  // deletes the first equal entry, "Hello"; clears only "hello" in the trie
  EXPECT_EQ(t.Words.Count(), 2);
  EXPECT_EQ(t.Words[0], "hello");
  EXPECT_FALSE(t.Lookup("hello"));
  EXPECT_TRUE(t.Lookup("Hello"));
  t.Clear();
  EXPECT_EQ(t.Words.Count(), 0);
  EXPECT_FALSE(t.Lookup("world"));
}

// A second "teh" pair adds a third replacement, and the lookup must give the later one.
TEST(TrieLookupList, PairsYieldTheirReplacements) {
  TTrieLookupList t;
  std::string r = "stale";
  t.DestWord(r);
  EXPECT_EQ(r, "");  // nothing looked up yet
  t.AddWordPair("teh", "the");
  t.AddWordPair("te", "to");     // shorter word below a longer one
  t.AddWordPair("teh", "the!");  // the later pair wins
  ASSERT_TRUE(t.Lookup("te"));
  t.DestWord(r);
  EXPECT_EQ(r, "to");
  ASSERT_TRUE(t.Lookup("teh"));
  t.DestWord(r);
  EXPECT_EQ(r, "the!");
  EXPECT_EQ(t.Replacements.Count(), 3);
}

// After the first pair is removed, the later pairs' data must still select their own replacements,
// and both lists shrink to 2.
TEST(TrieLookupList, RemovingAPairKeepsLaterPairsRight) {
  TTrieLookupList t;
  t.AddWordPair("acn", "can");
  t.AddWordPair("adn", "and");
  t.AddWordPair("teh", "the");
  t.RemoveWord("acn");
  EXPECT_FALSE(t.Lookup("acn"));
  std::string r;
  ASSERT_TRUE(t.Lookup("adn"));
  t.DestWord(r);
  EXPECT_EQ(r, "and");
  ASSERT_TRUE(t.Lookup("teh"));
  t.DestWord(r);
  EXPECT_EQ(r, "the");
  EXPECT_EQ(t.Words.Count(), 2);
  EXPECT_EQ(t.Replacements.Count(), 2);
}

// A 200000-node chain: destroying the trie at scope end must not overflow the stack.
TEST(Trie, VeryLongWordsAreFreedWithoutRecursion) {
  TTrie t;
  t.AddWord(std::string(200000, 'a'));
  EXPECT_TRUE(t.Lookup(std::string(200000, 'a')));
}

}  // namespace
}  // namespace lx
