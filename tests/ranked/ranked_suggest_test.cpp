#include "lxpack/ranked/ranked_suggest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "../support/dict_fixture.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/ranked/word_costs.h"
#include "lxpack/ranked/word_frequencies.h"
#ifdef LX_HAVE_FREQCOUNT
#include "tools/lxfreq/corpus_words.h"
#endif

namespace lx::ranked {
namespace {

using lx::testing::ScratchDir;

// Edits between a and b, letter case ignored: insert, delete, substitute and swap of two
// neighbours (each letter edited once), the plain table.
int edit_distance(std::string a, std::string b) {
  a = AnsiLowerCase(a);
  b = AnsiLowerCase(b);
  const std::size_t m = a.size(), n = b.size();
  std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
  for (std::size_t i = 0; i <= m; ++i) d[i][0] = int(i);
  for (std::size_t j = 0; j <= n; ++j) d[0][j] = int(j);
  for (std::size_t i = 1; i <= m; ++i)
    for (std::size_t j = 1; j <= n; ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[m][n];
}

std::map<std::string, int> searched(const TDictionary& d, const std::string& word, int edits, bool sounds_like,
                                    const LetterMasks* masks = nullptr, bool first_letter_kept = false) {
  std::vector<Match> found;
  SearchWithin(d, word, edits, sounds_like, found, masks, first_letter_kept);
  std::map<std::string, int> out;
  for (const Match& m : found) {
    EXPECT_EQ(out.count(m.word), 0u) << m.word << " found twice";
    out[m.word] = m.edits;
  }
  return out;
}

// A small dictionary whose words are near each other, cut into several sub-dictionaries,
// with capitals and a Latin-1 letter; the search must find exactly what the plain table
// finds, with the same edit counts.
TEST(BoundedSearch, FindsExactlyTheWordsWithinTheBound) {
  ScratchDir dir;
  std::vector<std::string> words;
  std::mt19937 rng(7);
  const std::string letters = "abcdeist";
  for (int i = 0; i < 400; ++i) {
    std::string w;
    for (std::size_t k = 0, n = 1 + rng() % 7; k < n; ++k) w += letters[rng() % letters.size()];
    words.push_back(w);
  }
  for (const char* w : {"Bastide", "caf\xE9", "ab", "ba", "tide", "tides", "stet"}) words.emplace_back(w);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  TDictionary d(lx::testing::compile_words(dir, words, "near.dct", 300));
  ASSERT_TRUE(d.load());
  ASSERT_GT(d.SubDictionaries().size(), 1u);

  const LetterMasks masks(d);
  ASSERT_TRUE(masks.fits(d));
  for (const std::string probe :
       {"bastide", "cafe", "ab", "tdie", "sidetab", "eeeeee", "x", "abcdeistabc", "CAF\xC9", "zzbastide", "tidesqq"})
    for (int edits : {0, 1, 2, 3}) {
      std::map<std::string, int> expected;
      for (const std::string& w : words)
        if (const int e = edit_distance(w, probe); e <= edits) expected[w] = e;
      EXPECT_EQ(searched(d, probe, edits, false), expected) << probe << " within " << edits;
      EXPECT_EQ(searched(d, probe, edits, false, &masks), expected) << probe << " within " << edits << ", pruned";
      // With the first letter kept: those that begin with the probe's first or second.
      const std::string lower = AnsiLowerCase(probe);
      std::map<std::string, int> kept;
      for (const auto& [w, e] : expected)
        if (const char c = AnsiLowerCase(w)[0]; c == lower[0] || (lower.size() > 1 && c == lower[1])) kept[w] = e;
      EXPECT_EQ(searched(d, probe, edits, false, &masks, true), kept) << probe << " within " << edits << ", first kept";
    }
  // Masks made for another dictionary are not used.
  TDictionary other(lx::testing::compile_words(dir, {"zebra", "zebras", "tide"}, "other.dct"));
  ASSERT_TRUE(other.load());
  EXPECT_FALSE(masks.fits(other));
  EXPECT_EQ(searched(other, "zebrs", 1, false, &masks), (std::map<std::string, int>{{"zebra", 1}, {"zebras", 1}}));
}

// A sounds-like spelling counts as one edit, so "fotograf" reaches "photograph" (four
// plain edits) within two, and the plain words within two stay found.
TEST(BoundedSearch, SoundsLikeSpellingsCountAsOneEdit) {
  ScratchDir dir;
  TDictionary d(lx::testing::compile_words(dir, {"photograph", "physical", "quick", "fiscal", "nation"}));
  ASSERT_TRUE(d.load());
  const auto found = searched(d, "fotograf", 2, true);
  EXPECT_EQ(found.count("photograph"), 1u);
  EXPECT_EQ(searched(d, "fotograf", 2, false).count("photograph"), 0u);
  EXPECT_EQ(searched(d, "fotograf", 2, true, nullptr, true).count("photograph"), 1u);  // "ph" may start it
  EXPECT_EQ(searched(d, "kwick", 1, true).count("quick"), 1u);
  EXPECT_EQ(searched(d, "nashun", 1, true).count("nation"), 1u);
  EXPECT_EQ(searched(d, "nashun", 2, false).count("nation"), 0u);
  const auto physical = searched(d, "fysical", 2, true);
  EXPECT_EQ(physical.at("physical"), 1);
  EXPECT_EQ(physical.at("fiscal"), 2);
}

TEST(WordFrequencies, SideFileRoundTripAndDamage) {
  ScratchDir dir;
  const std::string path = dir.file("words.frq");
  WordFrequencies::write(path, {{"the", 10}, {"cemetery", 50}, {"the", 35}, {"Paris", 35}, {"caf\xE9", 70}});
  WordFrequencies f;
  ASSERT_TRUE(f.load(path));
  EXPECT_EQ(f.size(), 4u);
  EXPECT_EQ(f.size_class("the"), 10);  // the smallest class of a word listed twice
  EXPECT_EQ(f.size_class("cemetery"), 50);
  EXPECT_EQ(f.size_class("Paris"), 35);
  EXPECT_EQ(f.size_class("paris"), kUnknownClass);  // exact case
  EXPECT_EQ(f.size_class("caf\xE9"), 70);
  EXPECT_EQ(f.size_class("zebra"), kUnknownClass);

  const std::string bytes = ReadFileBytes(path);
  for (const std::string& damaged :
       std::vector<std::string>{bytes.substr(0, bytes.size() - 1), bytes + "x", "LXFRQ01\n", "hello"}) {
    WriteFileAtomically(path, damaged);
    EXPECT_FALSE(f.load(path));
    EXPECT_TRUE(f.empty());
  }
  EXPECT_FALSE(f.load(dir.file("missing.frq")));

  EXPECT_EQ(WordFrequencies::side_file("/a/b/english.dct"), "/a/b/english.frq");
  EXPECT_EQ(WordFrequencies::side_file("/a.b/english"), "/a.b/english.frq");
}

// The finer format: a corpus level beside each class; a word listed twice keeps the
// higher level, and a file of the first format is still read, without levels.
TEST(WordFrequencies, CorpusLevelsRoundTrip) {
  ScratchDir dir;
  const std::string path = dir.file("levels.frq");
  WordFrequencies::write(path, {{"the", 10, 150}, {"that", 10, 0}, {"that", 20, 131}, {"zebra", kUnknownClass, 40}});
  WordFrequencies f;
  ASSERT_TRUE(f.load(path));
  EXPECT_TRUE(f.has_levels());
  EXPECT_EQ(f.size(), 3u);
  EXPECT_EQ(f.level("the"), 150);
  EXPECT_EQ(f.level("that"), 131);
  EXPECT_EQ(f.size_class("that"), 10);
  EXPECT_EQ(f.size_class("zebra"), kUnknownClass);
  EXPECT_EQ(f.level("zebra"), 40);
  EXPECT_EQ(f.level("quagga"), 0);

  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.substr(0, 8), "LXFRQ02\n");
  for (const std::string& damaged : std::vector<std::string>{bytes.substr(0, bytes.size() - 3), bytes + "x"}) {
    WriteFileAtomically(path, damaged);
    EXPECT_FALSE(f.load(path));
    EXPECT_FALSE(f.has_levels());
  }
  WordFrequencies::write(path, {{"the", 10}});
  ASSERT_TRUE(f.load(path));
  EXPECT_EQ(ReadFileBytes(path).substr(0, 8), "LXFRQ01\n");
  EXPECT_FALSE(f.has_levels());
  EXPECT_EQ(f.level("the"), 0);

  EXPECT_EQ(WordFrequencies::level_of(0, 1000), 0);
  EXPECT_EQ(WordFrequencies::level_of(1, 1000), 120);  // one in a thousand: 10^6 per billion
  EXPECT_EQ(WordFrequencies::level_of(1, 10'000'000'000ull), 1);  // rarer than the scale: its floor
}

// Irregular forms: written with their base and kind, read back by base and kind; a
// damaged forms section refuses the whole file.
TEST(WordFrequencies, IrregularFormsRoundTrip) {
  ScratchDir dir;
  const std::string path = dir.file("forms.frq");
  WordFrequencies::write(path, {{"run", 10, 120}, {"ran", 10, 110}},
                         {{'v', "run", "ran"}, {'v', "run", "run"}, {'n', "child", "children"}, {'v', "run", "ran"},
                          {'a', "good", "better"}, {'a', "good", "best"}, {'v', "bad base", "x"}});
  WordFrequencies f;
  ASSERT_TRUE(f.load(path));
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.substr(0, 8), "LXFRQ03\n");
  EXPECT_EQ(f.irregular_forms("run", 'v'), (std::vector<std::string>{"ran", "run"}));  // once each
  EXPECT_EQ(f.irregular_forms("run", 'n'), std::vector<std::string>{});
  EXPECT_EQ(f.irregular_forms("child", 'n'), std::vector<std::string>{"children"});
  EXPECT_EQ(f.irregular_forms("good", 'a'), (std::vector<std::string>{"best", "better"}));
  EXPECT_EQ(f.irregular_forms("bad base", 'v'), std::vector<std::string>{});  // not written
  EXPECT_EQ(f.level("run"), 120);

  std::string broken = bytes;
  broken[broken.find("n child children")] = 'q';  // an unknown kind
  for (const std::string& damaged : {broken, bytes.substr(0, bytes.size() - 1), bytes + "x\n"}) {
    WriteFileAtomically(path, damaged);
    EXPECT_FALSE(f.load(path));
    EXPECT_TRUE(f.irregular_forms("run", 'v').empty());
  }
}

#ifdef LX_HAVE_FREQCOUNT
// Words counted for the levels: runs of letters with inner apostrophes; in a manual page
// no macro name, comment or escape is a word; in a WordNet data file only the glosses.
TEST(CorpusCounts, TextManualPagesAndGlosses) {
  using lx::freq::CorpusCounts;
  using lx::freq::TextKind;
  const auto count = [](const CorpusCounts& c, const std::string& w) {
    const auto it = c.counts().find(w);
    return it == c.counts().end() ? 0 : int(it->second);
  };
  CorpusCounts plain;
  plain.add_text("Don't panic: the file's 'quoted' words, caf\xC3\xA9 x2y\n", TextKind::Plain);
  EXPECT_EQ(count(plain, "Don't"), 1);
  EXPECT_EQ(count(plain, "file's"), 1);
  EXPECT_EQ(count(plain, "quoted"), 1);
  EXPECT_EQ(count(plain, "caf\xE9"), 1);  // UTF-8 read as Windows-1252
  EXPECT_EQ(count(plain, "x"), 1);
  EXPECT_EQ(plain.total(), 9u);  // y after the digit too

  CorpusCounts man;
  man.add_text(".\\\" a comment line\n.TH OPEN 2\n.SH DESCRIPTION\nThe \\fBopen\\fP() call opens a\\~file\\(em"
               "see \\*(lqman\\*(rq pages.\\\" trailing note\n.BR close (2)\nre\\%use\n",
               TextKind::Troff);
  for (const char* w : {"comment", "TH", "SH", "fBopen", "fP", "lqman", "trailing", "BR", "em", "re"})
    EXPECT_EQ(count(man, w), 0) << w;
  for (const char* w : {"OPEN", "DESCRIPTION", "The", "open", "call", "file", "see", "man", "pages", "close", "reuse"})
    EXPECT_EQ(count(man, w), 1) << w;

  CorpusCounts glosses;
  glosses.add_text("  1 This software and database is licensed\n"
                   "00001740 03 n 01 entity 0 003 ~ 00001930 n 0000 | that which is perceived to exist\n",
                   TextKind::Glosses);
  EXPECT_EQ(count(glosses, "entity"), 0);
  EXPECT_EQ(count(glosses, "software"), 0);
  EXPECT_EQ(count(glosses, "perceived"), 1);
  EXPECT_EQ(glosses.total(), 6u);

  EXPECT_EQ(lx::freq::KindOfFile("/usr/share/man/man2/open.2.gz"), TextKind::Troff);
  EXPECT_EQ(lx::freq::KindOfFile("/usr/share/man/man3/printf.3"), TextKind::Troff);
  EXPECT_EQ(lx::freq::KindOfFile("/usr/share/wordnet/data.noun"), TextKind::Glosses);
  EXPECT_EQ(lx::freq::KindOfFile("/tmp/corpus.txt"), TextKind::Plain);
}
#endif

// Corrections that the size classes cannot tell apart: the corpus levels decide, even
// against the sounds-like bonus ("wich" sounds like "witch"); without levels the cost
// model alone ranks (than and that cost the same: alphabetical).
TEST(RankedSuggester, CorpusLevelsDecideBetweenEquallyCommonClasses) {
  ScratchDir dir;
  const std::string dct = lx::testing::compile_words(dir, {"than", "that", "which", "witch"}, "lv.dct");
  TDictionary d(dct);
  ASSERT_TRUE(d.load());
  const auto first = [&](const std::string& w) {
    RankedSuggester r;
    r.use({&d});
    const auto s = r.suggest(w);
    return s.empty() ? std::string("(none)") : s.front().word;
  };
  const std::string side = WordFrequencies::side_file(dct);
  WordFrequencies::write(side, {{"than", 10}, {"that", 10}, {"which", 10}, {"witch", 10}});
  EXPECT_EQ(first("tha"), "than");
  EXPECT_EQ(first("wich"), "witch");
  WordFrequencies::write(side, {{"than", 10, 112}, {"that", 10, 139}, {"which", 10, 130}, {"witch", 10, 70}});
  EXPECT_EQ(first("tha"), "that");
  EXPECT_EQ(first("wich"), "which");
  WordFrequencies::write(side, {{"than", 10, 139}, {"that", 10, 112}, {"which", 10, 70}, {"witch", 10, 130}});
  EXPECT_EQ(first("tha"), "than");
  EXPECT_EQ(first("wich"), "witch");
}

// A regular ending on a word that takes an irregular one, or none, gets that form first;
// -ys and -yed get -ies and -ied; a word whose regular form is right keeps it.
TEST(RankedSuggester, RegularisedFormsGetTheIrregularOne) {
  ScratchDir dir;
  const std::vector<std::string> words = {"run",   "ran",   "runner", "child", "children", "chills", "split",
                                          "spited", "good", "better", "best",  "entry",    "entries", "try",
                                          "tried", "commit", "committed", "feed", "fed", "feeder"};
  const std::string dct = lx::testing::compile_words(dir, words, "forms.dct");
  TDictionary d(dct);
  ASSERT_TRUE(d.load());
  std::vector<WordFrequencies::Entry> entries;
  for (const std::string& w : words) entries.push_back({w, 10, 100});
  WordFrequencies::write(WordFrequencies::side_file(dct), entries,
                         {{'v', "run", "ran"}, {'v', "run", "running"}, {'n', "child", "children"},
                          {'a', "good", "better"}, {'a', "good", "best"}, {'v', "feed", "fed"}});
  RankedSuggester r;
  r.use({&d});
  const std::pair<const char*, const char*> cases[] = {
      {"runned", "ran"},     {"childs", "children"}, {"Childs", "Children"}, {"splitted", "split"},
      {"gooder", "better"},  {"goodest", "best"},    {"entrys", "entries"},  {"tryed", "tried"},
      {"commited", "committed"}, {"feeded", "fed"},  {"SPLITTED", "SPLIT"},
  };
  for (const auto& [typed, expected] : cases) {
    const auto s = r.suggest(typed);
    ASSERT_FALSE(s.empty()) << typed;
    EXPECT_EQ(s.front().word, expected) << typed;
  }
  for (const auto& s : r.suggest("runned")) EXPECT_NE(s.word, "running");  // not a past form
}

// The deeper searches: a long word three edits from its correction, and one four edits
// from it when nothing is nearer; neither without deep_search.
TEST(RankedSuggester, LongWordsAreSearchedDeeper) {
  ScratchDir dir;
  TDictionary d(lx::testing::compile_words(dir, {"internationalization", "unnecessary", "necessary", "nation"}));
  ASSERT_TRUE(d.load());
  RankedSuggester r;
  r.use({&d});
  for (const auto& [typed, expected, edits] : {std::tuple{"intrnatonalizatoin", "internationalization", 3},
                                               std::tuple{"intrnatonalizatoinn", "internationalization", 4},
                                               std::tuple{"unnessecarry", "unnecessary", 4}}) {
    ASSERT_EQ(edit_distance(typed, expected), edits) << typed;
    const auto s = r.suggest(typed);
    ASSERT_FALSE(s.empty()) << typed;
    EXPECT_EQ(s.front().word, expected) << typed;
  }
  r.options.deep_search = false;
  EXPECT_TRUE(r.suggest("intrnatonalizatoinn").empty());
  EXPECT_TRUE(r.suggest("intrnatonalizatoin").empty());
}

// Without frequency data the cost model alone decides, and case is kept.
TEST(RankedSuggester, CaseOfTheWordIsKept) {
  ScratchDir dir;
  TDictionary d(
      lx::testing::compile_words(dir, {"the", "ten", "tea", "color", "cooler", "Paris", "a", "lot", "allot"}));
  ASSERT_TRUE(d.load());
  RankedSuggester r;
  r.use({&d});
  const auto first = [&](const std::string& w) {
    const auto s = r.suggest(w);
    return s.empty() ? std::string("(none)") : s.front().word;
  };
  EXPECT_EQ(first("Teh"), "The");
  EXPECT_EQ(first("teh"), "the");
  EXPECT_EQ(first("TEH"), "THE");
  EXPECT_EQ(first("COLOUR"), "COLOR");
  EXPECT_EQ(first("paris"), "Paris");  // a name keeps its capital
  const auto alot = r.suggest("alot");
  EXPECT_NE(std::find_if(alot.begin(), alot.end(), [](const Suggestion& s) { return s.word == "a lot"; }), alot.end());
  for (const auto& s : r.suggest("Alot")) EXPECT_TRUE(s.word[0] >= 'A' && s.word[0] <= 'Z') << s.word;
  EXPECT_TRUE(r.suggest("").empty());
  // The length guard: no search for a word longer than any the engine ranks.
  EXPECT_TRUE(r.suggest(std::string(r.options.max_length + 1, 'e')).empty());
  EXPECT_FALSE(r.suggest("thee").empty());
}

TEST(TypingCost, CheapMistakesCostLess) {
  EXPECT_LT(typing_cost("the", "teh"), typing_cost("the", "tqe"));                      // swap < arbitrary letter
  EXPECT_LT(typing_cost("occurred", "occured"), typing_cost("occurred", "occurxed"));   // undoubled
  EXPECT_LT(typing_cost("cemetery", "cemetary"), typing_cost("cemetery", "cemetzry"));  // vowel for vowel
  EXPECT_LT(typing_cost("word", "wprd"), typing_cost("word", "wxrd"));                  // o and p are neighbours
  EXPECT_LT(typing_cost("physical", "fysical"), 1.0);                                   // sounds the same
  EXPECT_LT(typing_cost("hat", "hta"), typing_cost("hat", "aht"));                      // the first letter costs more
  EXPECT_EQ(sound_key("physical"), sound_key("fysical"));
  EXPECT_NE(sound_key("physical"), sound_key("typical"));
}

// Real misspellings and the first suggestion a user expects, with the default English
// dictionary and its frequency classes.
TEST(RankedSuggester, RealMisspellingsWithTheDefaultDictionary) {
  const std::string path = std::string(LX_DATA_DIR) + "/english.dct";
  if (!FileExists(path) || !FileExists(WordFrequencies::side_file(path)))
    GTEST_SKIP() << "needs " << path << " and its frequency file";
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  RankedSuggester r;
  r.use({&d});
  ASSERT_FALSE(r.frequencies(0).empty());
  const std::pair<const char*, const char*> cases[] = {
      {"Teh", "The"},
      {"teh", "the"},
      {"Thier", "Their"},
      {"tommorow", "tomorrow"},
      {"fysical", "physical"},
      {"cemetary", "cemetery"},
      {"Occured", "Occurred"},
      {"reccomend", "recommend"},
      {"neccesary", "necessary"},
      {"occurance", "occurrence"},
      {"maintainance", "maintenance"},
      {"TOMMOROW", "TOMORROW"},
      {"RECIEVE", "RECEIVE"},
      {"acommodate", "accommodate"},
      {"seperate", "separate"},
      {"definately", "definitely"},
      {"beleive", "believe"},
      {"wierd", "weird"},
      {"untill", "until"},
      {"arguement", "argument"},
      {"goverment", "government"},
      {"neccessary", "necessary"},
      {"existance", "existence"},
      {"independant", "independent"},
      {"occurence", "occurrence"},
      {"begining", "beginning"},
      {"Thier", "Their"},
      {"runned", "ran"},
      {"childs", "children"},
      {"splitted", "split"},
      {"catched", "caught"},
  };
  for (const auto& [typed, expected] : cases) {
    const auto s = r.suggest(typed);
    ASSERT_FALSE(s.empty()) << typed;
    EXPECT_EQ(s.front().word, expected) << typed;
  }
}

}  // namespace
}  // namespace lx::ranked
