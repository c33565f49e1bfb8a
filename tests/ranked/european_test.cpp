// The ranked suggestions on German, French and Spanish words: accents, ß and umlauts
// spelt out, elided forms and the case of the word, each on a small dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../support/dict_fixture.h"
#include "host/core/code_page.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/ranked/ranked_suggest.h"
#include "lxpack/ranked/word_costs.h"
#include "lxpack/ranked/word_frequencies.h"

namespace lx::ranked {
namespace {

using lx::testing::ScratchDir;

// Windows-1252 of a UTF-8 literal, so that the tables below stay readable.
std::string cp(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(Utf8ToCp1252(utf8, out)) << utf8;
  return out;
}

std::vector<std::string> cp_all(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& w : utf8) out.push_back(cp(w));
  return out;
}

struct Case {
  const char* typed;
  const char* first;  // the suggestion expected first (UTF-8)
};

// The first suggestion for each case, with a dictionary of the words and, when levels is
// not empty, a side file of corpus levels alone (as scripts/dictionaries writes them).
void expect_first(const std::vector<std::string>& words, const std::map<std::string, int>& levels,
                  const std::vector<Case>& cases) {
  ScratchDir dir;
  const std::string dct = lx::testing::compile_words(dir, cp_all(words), "lang.dct");
  if (!levels.empty()) {
    std::vector<WordFrequencies::Entry> entries;
    for (const auto& [w, level] : levels) entries.push_back({cp(w), kUnknownClass, std::uint8_t(level)});
    WordFrequencies::write(WordFrequencies::side_file(dct), entries);
  }
  TDictionary d(dct);
  ASSERT_TRUE(d.load());
  RankedSuggester r;
  r.use({&d});
  for (const Case& c : cases) {
    const auto s = r.suggest(cp(c.typed));
    std::string got;
    for (std::size_t i = 0; i < s.size() && i < 5; ++i) got += (i ? ", " : "") + Cp1252ToUtf8(s[i].word);
    ASSERT_FALSE(s.empty()) << c.typed;
    EXPECT_EQ(Cp1252ToUtf8(s.front().word), c.first) << c.typed << ": " << got;
  }
}

// ß typed as ss and the umlauts as ae, oe, ue come before words one plain edit away; the
// capital of a noun is kept, and a capitalised word keeps its capital.
TEST(RankedEuropean, GermanSharpSAndUmlautsSpeltOut) {
  expect_first({"Straße", "Strass", "Stresse", "Strauss", "Trasse", "Größe", "Genösse", "Grase", "Gosse", "müssen",
                "messen", "Müsli", "schön", "schon", "über", "Ufer", "Bär", "Bar", "Bart", "heißen", "heilen"},
               {},
               {{"Strasse", "Straße"},
                {"strasse", "Straße"},
                {"Grösse", "Größe"},
                {"Groesse", "Größe"},
                {"muessen", "müssen"},
                {"heissen", "heißen"},
                {"ueber", "über"},
                {"Ueber", "Über"},
                {"shcön", "schön"},
                {"Baer", "Bär"}});
}

// An accent left out or the wrong one is the cheapest mistake, also on the first letter
// and twice in one word; elided forms get their apostrophe back; a word in capitals
// after its elision (t'EH, from an abbreviation) comes after plain words for a word
// typed in lower case; capitals are kept.
TEST(RankedEuropean, FrenchAccentsAndElisions) {
  expect_first({"été", "état", "étai", "événement", "avènement", "élève", "élevé", "enlève", "homme",
                "l'homme", "Lomme", "té", "thé", "EH", "t'EH", "tee", "fichiers", "ficheras", "fiché", "où", "ou",
                "déjà", "dégât"},
               {},
               {{"etat", "état"},
                {"evenement", "événement"},
                {"evènement", "événement"},
                {"elève", "élève"},
                {"elevé", "élevé"},
                {"élêve", "élève"},
                {"lhomme", "l'homme"},
                {"teh", "tee"},  // not t'EH, though as near
                {"deja", "déjà"},
                {"Etat", "État"},
                {"ETAT", "ÉTAT"}});
  // With corpus levels, the common word of two equally near ones comes first.
  expect_first({"fichiers", "ficheras", "fiché"}, {{"fichiers", 110}, {"ficheras", 40}}, {{"fichers", "fichiers"}});
  expect_first({"fichiers", "ficheras", "fiché"}, {{"fichiers", 40}, {"ficheras", 110}}, {{"fichers", "ficheras"}});
}

// Spanish accents and ñ; the word with its accent comes before words a letter away and
// before two words run together ("a hi").
TEST(RankedEuropean, SpanishAccentsAndTilde) {
  expect_first({"ahí", "aho", "ah", "a", "hi", "así", "también", "cambien", "niño", "nido", "España", "espada",
                "corazón", "razón", "árbol", "canción", "cansón"},
               {},
               {{"ahi", "ahí"},
                {"tambien", "también"},
                {"nino", "niño"},
                {"Espana", "España"},
                {"corazon", "corazón"},
                {"arbol", "árbol"},
                {"cancion", "canción"},
                {"Tambien", "También"}});
}

// The search finds ß for "ss" within one edit (without the sounds-like pass too), and a
// word whose first letter lacks its accent in the walk that keeps the first letter; the
// letter masks, which prune the walk, change none of it.
TEST(RankedEuropean, SearchFindsSpeltOutLettersWithTheMasks) {
  ScratchDir dir;
  const std::vector<std::string> words =
      cp_all({"straße", "strasse", "größe", "grosse", "gösse", "müssen", "messen", "événement", "évènement", "élève",
              "encore", "cœur", "œuvre", "ähnlich", "ahnen"});
  TDictionary d(lx::testing::compile_words(dir, words, "search.dct"));
  ASSERT_TRUE(d.load());
  const LetterMasks masks(d);
  const auto found = [&](const std::string& typed, int edits, bool kept, const LetterMasks* m) {
    std::vector<Match> out;
    SearchWithin(d, cp(typed), edits, false, out, m, kept);
    std::map<std::string, int> by_word;
    for (const Match& x : out) by_word[Cp1252ToUtf8(x.word)] = x.edits;
    return by_word;
  };
  EXPECT_EQ(found("strase", 1, false, nullptr).count("straße"), 1u);  // a plain edit
  const auto strasse = found("strasse", 1, false, nullptr);
  EXPECT_EQ(strasse.count("straße"), 1u);
  EXPECT_EQ(found("muessen", 1, false, nullptr).count("müssen"), 1u);
  EXPECT_EQ(found("coeur", 1, false, nullptr).count("cœur"), 1u);
  EXPECT_EQ(found("groesse", 2, true, nullptr).count("größe"), 1u);
  EXPECT_EQ(found("evenement", 2, true, nullptr).count("événement"), 1u);
  EXPECT_EQ(found("aehnlich", 1, true, nullptr).count("ähnlich"), 1u);
  for (const char* typed : {"strasse", "groesse", "grösse", "muessen", "evenement", "eleve", "coeur", "oeuvre",
                            "aehnlich", "Strasse", "STRASSE"})
    for (int edits : {1, 2})
      for (bool kept : {false, true})
        EXPECT_EQ(found(typed, edits, kept, &masks), found(typed, edits, kept, nullptr))
            << typed << " within " << edits << (kept ? ", first letter kept" : "");
}

TEST(RankedEuropean, AccentsAndSpeltOutLettersCostLeast) {
  EXPECT_LT(typing_cost(cp("thé"), "the"), typing_cost("the", "teh"));  // cheaper than two letters swapped
  EXPECT_LT(typing_cost(cp("élève"), cp("élêve")), typing_cost("eleve", "elrve"));  // wrong accent
  EXPECT_LT(typing_cost(cp("straße"), "strasse"), typing_cost("strasse", "strase"));
  EXPECT_LT(typing_cost(cp("müssen"), "muessen"), typing_cost("messen", "muessen"));
  EXPECT_LT(typing_cost(cp("niño"), "nino"), typing_cost("nido", "nino"));
  EXPECT_LT(typing_cost(cp("état"), "etat"), typing_cost("etat", "rtat"));  // also the first letter
  EXPECT_LT(typing_cost("l'homme", "lhomme"), typing_cost("homme", "lhomme"));
  // The keyboard of the dictionary's language: z is next to t and u on QWERTZ, a to z on
  // AZERTY, ñ to l on the Spanish keyboard.
  EXPECT_EQ(keyboard_of("/usr/share/lxpack/de_DE.dct"), Keyboard::Qwertz);
  EXPECT_EQ(keyboard_of("fr_FR.dct"), Keyboard::Azerty);
  EXPECT_EQ(keyboard_of("data/es_ES.dct"), Keyboard::SpanishQwerty);
  EXPECT_EQ(keyboard_of("english.dct"), Keyboard::Qwerty);
  EXPECT_EQ(keyboard_of("deutsch.dct"), Keyboard::Qwerty);  // not a language tag
  EXPECT_TRUE(keyboard_neighbours('z', 'u', Keyboard::Qwertz));
  EXPECT_FALSE(keyboard_neighbours('z', 'u', Keyboard::Qwerty));
  EXPECT_TRUE(keyboard_neighbours('a', 'z', Keyboard::Azerty));
  EXPECT_TRUE(keyboard_neighbours(std::uint8_t(cp("ñ")[0]), 'l', Keyboard::SpanishQwerty));
  EXPECT_LT(typing_cost("zeit", "ueit", Keyboard::Qwertz), typing_cost("zeit", "ueit"));
  EXPECT_EQ(letter_key(std::uint8_t(cp("É")[0])), 'e');
  EXPECT_EQ(letter_key(std::uint8_t(cp("ñ")[0])), 'n');
  EXPECT_EQ(letter_key(std::uint8_t(cp("ß")[0])), std::uint8_t(cp("ß")[0]));
}

}  // namespace
}  // namespace lx::ranked
