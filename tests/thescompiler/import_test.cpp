/*
 * Tests the import of thesaurus data in the pipe-separated format, where the first line names the
 * encoding and each headword line gives a count of the meaning lines that follow. ParseMythes
 * turns that text into one SourceEntry per kept headword, with four word lists in noun, verb,
 * adjective, adverb order. ImportMythes reads the file, can rank headwords against a count list,
 * writes compiler source and reports counts. The fixture then compiles and loads that source, so
 * the tests can check that ThesaurusLookup finds the words and that the word-link and node limits
 * hold.
 */
#include <gtest/gtest.h>

#include "../thesaurus/thes_fixture.h"
#include "host/core/errors.h"
#include "thescompiler/mythes_import.h"

namespace lx::thesc {
namespace {

using lx::testing::TempDir;

// The input holds cases the import must drop or merge: a capitalised repeat of a headword, a term
// repeated within a meaning, a multi-word headword and term, a headword whose only terms are
// antonyms or generic terms, and a character with no code-page form.
const std::string kDat =
    "UTF-8\n"
    "fast|2\n"
    "(adj)|quick|speedy (similar term)|slow (antonym)|rapid|moving (generic term)|in a hurry|quick\n"
    "(verb)|abstain|refrain|go without\n"
    "Fast|1\n"
    "(noun)|fasting|abstinence (generic term)|Fast\n"
    "quick|1\n"
    "(adj)|fast|speedy\n"
    "New York|1\n"
    "(noun)|city (generic term)|Big Apple\n"
    "caf\xC3\xA9|1\n"
    "(noun)|coffeehouse|coffee shop|bistro (related term)|\xE2\x82\xAC|\xE4\xB8\x80\n"
    "lonely|1\n"
    "(adj)|solitary (antonym)|alone (generic term)\n";

using Lists = std::array<std::vector<std::string>, 4>;

// Thesauri of other languages: French labels in French; German and Spanish label no
// part of speech, so the words' forms tell it, and remarks in parentheses come off.
TEST(MythesImport, OtherLanguagesLabelsAndUnlabelledMeanings) {
  // The Nom meaning fills list 0 and the Adjectif meaning list 2, the same slots the English noun
  // and adjective labels use.
  const std::vector<SourceEntry> french =
      ParseMythes("UTF-8\nrapide|2\n(Adjectif)|vite|prompt\n(Nom)|cascade|torrent\nmaison|1\n(Nom)|foyer\n");
  ASSERT_EQ(french.size(), 2u);
  EXPECT_EQ(french[0].lists, (Lists{{{"cascade", "torrent"}, {}, {"vite", "prompt"}, {}}}));
  // senses counts the meaning lines read for the headword, here two for rapide.
  EXPECT_EQ(french[0].senses, 2u);

  // German capitalises its nouns: the capitalised meanings are nouns, the infinitives
  // verbs, the rest adjectives; generic terms and antonyms are left out.
  const std::vector<SourceEntry> german = ParseMythes(
      "UTF-8\nhaus|1\n-|Haus|Heim|Bude (ugs.)|Geb\xC3\xA4ude (Oberbegriff)|Hausen (veraltet) (regional)\n"
      "schnell|2\n-|rasch|flink|langsam (Antonym)|auf die Schnelle\n-|eilen|hetzen|rennen\n");
  ASSERT_EQ(german.size(), 2u);
  // Haus, the headword in another case, and the generic term do not appear; Bude and Hausen stay
  // once their remarks are removed.
  EXPECT_EQ(german[0].lists, (Lists{{{"Heim", "Bude", "Hausen"}, {}, {}, {}}}));
  // langsam is an antonym and "auf die Schnelle" has several words, so two adjectives remain.
  EXPECT_EQ(german[1].lists, (Lists{{{}, {"eilen", "hetzen", "rennen"}, {"rasch", "flink"}, {}}}));

  // Spanish does not: meanings that are neither infinitives nor adverbs in -mente are nouns.
  const std::vector<SourceEntry> spanish = ParseMythes(
      "UTF-8\ncasa|2\n-|hogar|morada\n-|alojar|hospedar\nr\xC3\xA1pido|1\n-|r\xC3\xA1pidamente|velozmente\n");
  ASSERT_EQ(spanish.size(), 2u);
  EXPECT_EQ(spanish[0].lists, (Lists{{{"hogar", "morada"}, {"alojar", "hospedar"}, {}, {}}}));
  // The expected adverb holds the converted code-page bytes, not the UTF-8 bytes of the input.
  EXPECT_EQ(spanish[1].lists, (Lists{{{}, {}, {}, {"r\xE1pidamente", "velozmente"}}}));
}

TEST(MythesImport, OneEntryPerHeadwordWithSingleWordSynonyms) {
  const std::vector<SourceEntry> entries = ParseMythes(kDat);
  // Only three entries remain: Fast merges into fast, while New York and lonely leave nothing
  // behind.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].topic, "fast");
  // fasting comes from the capitalised Fast entry. In the adjective meaning, slow and moving go
  // for their labels, "in a hurry" for its length and the second quick as a repeat; speedy keeps
  // its place despite its label.
  EXPECT_EQ(entries[0].lists, (Lists{{{"fasting"}, {"abstain", "refrain"}, {"quick", "speedy", "rapid"}, {}}}));
  EXPECT_EQ(entries[1].topic, "quick");
  EXPECT_EQ(entries[1].lists, (Lists{{{}, {}, {"fast", "speedy"}, {}}}));
  // UTF-8 is converted; the euro sign exists in the code page, the CJK character does not.
  EXPECT_EQ(entries[2].topic, "caf\xE9");
  // coffee shop is dropped for having two words, and the character with no code-page form is
  // dropped on its own, not the whole entry.
  EXPECT_EQ(entries[2].lists, (Lists{{{"coffeehouse", "bistro", "\x80"}, {}, {}, {}}}));

  // A single-byte encoding header keeps the bytes as they are; of the two terms only innocent is
  // kept.
  const std::vector<SourceEntry> latin = ParseMythes("ISO8859-1\nna\xEFve|1\n(adj)|innocent|\x85\n");
  ASSERT_EQ(latin.size(), 1u);
  EXPECT_EQ(latin[0].topic, "na\xEFve");
  EXPECT_EQ(latin[0].lists[2], std::vector<std::string>{"innocent"});
  // An encoding name the import does not accept throws instead of returning entries.
  EXPECT_THROW(ParseMythes("KOI8-R\nx|1\n(noun)|y\n"), Exception);
}

// Ranks headwords by the counts in a count-list file and checks that the written source compiles
// and that every kept word can be looked up.
TEST(MythesImport, RankedSelectionCompilesAndIsFound) {
  TempDir dir;
  WriteFileAtomically(dir.file("th.dat"), kDat);
  // new_york has a count, but its headword gives no entry, so it adds nothing to the ranked total.
  WriteFileAtomically(dir.file("cntlist.rev"),
                      "quick%3:00:00:: 1 50\nfast%3:00:01:: 1 10\nfast%2:34:00:: 2 5\nnew_york%1:15:00:: 1 99\n");
  ImportOptions options{dir.file("th.dat"), dir.file("th.txt"), dir.file("cntlist.rev"), 2};
  std::vector<std::string> log;
  // Each progress line goes to the callback; the third line reports the number of entries written.
  const ImportResult r = ImportMythes(options, [&](std::string_view line) { log.emplace_back(line); });
  EXPECT_EQ(r.headwords, 3u);
  EXPECT_EQ(r.ranked, 2u);
  EXPECT_EQ(r.entries, 2u);
  EXPECT_EQ(log[2], "Entries written: 2");

  const std::string text = ReadFileBytes(dir.file("th.txt"));
  // The first line is skipped. Each entry is written as its headword, a part-of-speech line before
  // each non-empty list, the words, and a closing #, all with CRLF endings. quick, counted 50,
  // comes before fast, whose counts are 10 and 5.
  EXPECT_EQ(text.substr(text.find("\r\n") + 2),
            "quick\r\n*Part of speech:ADJECTIVE\r\nfast\r\nspeedy\r\n#\r\n"
            "fast\r\n*Part of speech:NOUN\r\nfasting\r\n*Part of speech:VERB\r\nabstain\r\nrefrain\r\n"
            "*Part of speech:ADJECTIVE\r\nquick\r\nspeedy\r\nrapid\r\n#\r\n");
  ThesaurusBuffers b;
  lx::testing::load_thr(lx::testing::compile_source(dir, text), b);
  EXPECT_EQ(b.EntryCount, 2);
  for (const char* w : {"quick", "fast", "speedy", "fasting", "abstain", "refrain", "rapid"}) {
    std::uint16_t at = 0;
    // Each headword and each kept synonym must have a node the lookup can find.
    EXPECT_TRUE(ThesaurusLookup(b, w, at)) << w;
  }
}

// A word is given at most 255 links; later entries go without it.
TEST(MythesImport, WordsStopAtTheLinkLimit) {
  TempDir dir;
  std::string dat = "UTF-8\n";
  for (int n = 0; n < 256; ++n) {
    // Two letters give 256 different headwords: n=27 gives "bb", and n/26 never passes 9.
    const std::string head = std::string(1, char('a' + n % 26)) + char('a' + n / 26);
    // Every entry shares the word common, so common needs 256 links, one more than a word may
    // have.
    dat += head + "|1\n(noun)|common|own" + head + "\n";
  }
  WriteFileAtomically(dir.file("th.dat"), dat);
  const ImportResult r = ImportMythes({dir.file("th.dat"), dir.file("th.txt"), "", 13107}, [](std::string_view) {});
  EXPECT_EQ(r.entries, 256u);
  // All 256 entries are still written; only the one link past the limit is dropped.
  EXPECT_EQ(r.links_dropped, 1u);
  ThesaurusBuffers b;
  lx::testing::load_thr(lx::testing::compile_source(dir, ReadFileBytes(dir.file("th.txt"))), b);
  std::uint16_t at = 0;
  ASSERT_TRUE(ThesaurusLookup(b, "common", at));
  TForwardNode node;
  // Reads the node found for common and counts the entries it links to.
  node.Retrieve(at, b.NodeTable, b.LinkData);
  EXPECT_EQ(node.EntryLinks.size(), 255u);
}

// More words than 65,536 nodes can hold: as many entries as fit are taken.
TEST(MythesImport, EntriesStopAtTheNodeLimit) {
  TempDir dir;
  std::string dat = "UTF-8\n";
  // A fixed seed makes the same pseudo-random words on every run, so the counts below do not vary.
  std::uint32_t seed = 12345;
  const auto letters = [&](int n) {
    std::string w;
    for (int k = 0; k < n; ++k) {
      seed = seed * 1103515245u + 12345u;
      w.push_back(char('a' + (seed >> 16) % 26));
    }
    return w;
  };
  // 450 entries of ten 20-letter random words need far more nodes than fit, so the import must
  // stop partway.
  for (int n = 0; n < 450; ++n) {
    dat += letters(8) + "|1\n(noun)";
    for (int k = 0; k < 10; ++k) {
      dat += '|';
      dat += letters(20);
    }
    dat += "\n";
  }
  WriteFileAtomically(dir.file("th.dat"), dat);
  const ImportResult r = ImportMythes({dir.file("th.dat"), dir.file("th.txt"), "", 13107}, [](std::string_view) {});
  EXPECT_GT(r.entries, 100u);
  EXPECT_LT(r.entries, 450u);
  EXPECT_LE(r.nodes, 65536u);
  // The node count stops near the limit, not far below it, so entries are taken until the next one
  // would not fit.
  EXPECT_GT(r.nodes, 65000u);
  ThesaurusBuffers b;
  lx::testing::load_thr(lx::testing::compile_source(dir, ReadFileBytes(dir.file("th.txt"))), b);
  EXPECT_EQ(b.EntryCount, r.entries);
  // The compiled file holds exactly the entry and node counts the import reported.
  EXPECT_EQ(b.NodeCount, r.nodes);
}

}  // namespace
}  // namespace lx::thesc
