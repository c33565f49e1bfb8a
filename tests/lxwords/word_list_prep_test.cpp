// Preparing word lists: entries cut to letters and apostrophes, encodings per line, the
// typographic apostrophe, and the elided forms of French and Italian.
#include "tools/lxwords/word_list_prep.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lx::words {
namespace {

struct Prepared {
  std::set<std::string> words;
  std::vector<std::string> log;
};

// The words prepared from text; the single letters, which every list gets, are checked
// here and left out of words.
Prepared Prepare(const std::string& text, const std::string& tag = "") {
  Prepared p;
  WordListPrep prep(tag, [&](const std::string& line) { p.log.push_back(line); });
  prep.Add(text, "list");
  p.words = prep.Words();
  for (char c = 'a'; c <= 'z'; ++c)
    for (const std::string& letter : {std::string(1, c), std::string(1, char(c - 'a' + 'A'))})
      EXPECT_EQ(p.words.erase(letter), 1u) << letter;
  return p;
}

TEST(WordListPrep, EntriesAreCutToLettersAndApostrophes) {
  // "etc." would make the dot a word character of every check with the dictionary.
  const Prepared p = Prepare("etc.\npeut-être\nz.B.\nAnco_Huallo\nword\t12\n  cat  \naujourd'hui\nl’été\n\n");
  EXPECT_EQ(p.words, (std::set<std::string>{"etc", "peut", "\xEAtre", "Anco", "Huallo", "word", "cat", "aujourd'hui",
                                            "l'\xE9t\xE9"}));
  ASSERT_EQ(p.log.size(), 5u);  // the cut entries; blanks around a word and ’ are no change worth a line
  EXPECT_EQ(p.log[0], "list:1: etc.: kept as etc");
  EXPECT_EQ(p.log[1], "list:2: peut-être: kept as peut être");
}

TEST(WordListPrep, EachLineIsReadInItsOwnEncodingAndForeignLettersAreLeftOut) {
  // ISO-8859-1 lines (Debian's Swedish and Norwegian lists) and UTF-8 lines alike.
  const Prepared p = Prepare(
      "k\xF6tt\nk\xC3\xB6ttbullar\n\xC5"
      "ke\nDvo\xC5\x99\xC3\xA1k\n");
  EXPECT_EQ(p.words, (std::set<std::string>{"k\xF6tt", "k\xF6ttbullar", "\xC5ke"}));
  ASSERT_FALSE(p.log.empty());
  EXPECT_NE(p.log.back().find("Dvořák: characters outside the code page, left out"), std::string::npos);
}

TEST(WordListPrep, FrenchAndItalianWordsGetTheirElidedForms) {
  const Prepared fr = Prepare("option\nhomme\nchat\n\xE9t\xE9\n", "fr_FR");
  for (const char* w : {"l'option", "qu'option", "jusqu'homme", "d'\xE9t\xE9", "option", "chat"})
    EXPECT_TRUE(fr.words.count(w)) << w;
  EXPECT_FALSE(fr.words.count("l'chat"));  // only before a vowel or h
  // French lists spell the oe ligature as two letters; French text writes œ.
  for (const char* w : {"c\x9Cur", "\x9Cuvre", "l'\x9Cuvre",
                        "\x9C"
                        "d\xE8me",
                        "coeur"})
    EXPECT_TRUE(Prepare("coeur\noeuvre\noed\xE8me\ncoexister\n", "fr").words.count(w)) << w;
  EXPECT_FALSE(Prepare("coexister\n", "fr").words.count("c\x9Cxister"));
  const Prepared it = Prepare("anno\n", "it");
  EXPECT_TRUE(it.words.count("dell'anno"));
  EXPECT_EQ(Prepare("option\n", "de_DE").words, std::set<std::string>{"option"});
}

}  // namespace
}  // namespace lx::words
