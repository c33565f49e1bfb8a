// Expanding Hunspell dictionaries into their word forms: affix conditions and strips,
// prefix and suffix combinations, a suffix's own affixes, the flag notations, and the
// flags that keep a form out (forbidden, compound part only, needs an affix, circumfix).
#include "tools/lxwords/affix_expand.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace lx::words {
namespace {

std::set<std::string> Forms(const std::string& dic, const std::string& aff, bool elided_prefixes = true) {
  std::set<std::string> out;
  ExpandHunspell(dic, aff, [&](const std::string& w) { out.insert(w); }, elided_prefixes);
  return out;
}

using Words = std::set<std::string>;

struct Case {
  const char* name;
  std::string aff, dic;
  Words expected;
};

TEST(AffixExpand, FormsFollowTheRules) {
  const std::string plural =
      "SET UTF-8\n"
      "SFX S Y 4\n"
      "SFX S 0 s [^sy]\n"
      "SFX S y ies [^aeiou]y\n"
      "SFX S 0 s [aeiou]y\n"
      "SFX S 0 es s\n";
  const std::string un_again =
      "SET UTF-8\n"
      "PFX U Y 1\n"
      "PFX U 0 un .\n"
      "PFX A N 1\n"
      "PFX A 0 re .\n"
      "SFX D Y 1\n"
      "SFX D 0 ed .\n";
  const Case cases[] = {
      // The condition is read on the word before the strip; the strip must be there.
      {"conditions and strips", plural, "4\ncat/S\ncity/S\nboy/S\nbus/S\n",
       {"cat", "cats", "city", "cities", "boy", "boys", "bus", "buses"}},
      // A cross-product prefix joins a cross-product suffix; re- (no cross product) does not.
      {"cross product", un_again, "1\nlock/UAD\n", {"lock", "unlock", "relock", "locked", "unlocked"}},
      // A suffix's own flags give a second suffix and the prefixes they name.
      {"continuation",
       "SET UTF-8\nSFX A Y 1\nSFX A 0 ble/BP .\nSFX B Y 1\nSFX B 0 s .\nPFX P N 1\nPFX P 0 in .\n",
       "1\ndisponi/A\n", {"disponi", "disponible", "disponibles", "indisponible"}},
      // The morphology after an entry, comment lines and an escaped slash.
      {"dictionary lines", plural, "3\n\tcomment line\nbird/S po:noun\n# note\n1\\/2\n", {"bird", "birds", "1/2"}},
      // Two-letter flags (French), code points (Spanish), numbers and numbered flag sets.
      {"long flags", "FLAG long\nSFX S. Y 1\nSFX S. 0 s .\nSFX Ab Y 1\nSFX Ab 0 x .\n", "1\nmot/S.\n", {"mot", "mots"}},
      {"UTF-8 flags", "SET UTF-8\nFLAG UTF-8\nSFX À Y 1\nSFX À ar ándose ar\nSFX Ã Y 1\nSFX Ã ar ármela ar\n",
       "1\nprestar/Ã\n", {"prestar", "prestármela"}},
      {"numbered flags", "FLAG num\nSFX 12 Y 1\nSFX 12 0 n .\nSFX 2 Y 1\nSFX 2 0 x .\n", "1\nseite/12\n",
       {"seite", "seiten"}},
      {"flag aliases", "AF 2\nAF S\nAF D\nSFX S Y 1\nSFX S 0 s .\nSFX D Y 1\nSFX D 0 ed .\n", "2\nwalk/2\ncat/1\n",
       {"walk", "walked", "cat", "cats"}},
      // Forbidden words and compound parts are never words; a root that needs an affix
      // is not one alone, and neither is a form whose suffix needs a further one.
      {"forbidden, compound part, needs affix",
       "FORBIDDENWORD !\nONLYINCOMPOUND o\nNEEDAFFIX h\n"
       "SFX S Y 2\nSFX S 0 s .\nSFX S 0 -/o .\nSFX T Y 1\nSFX T 0 e/hS .\n",
       "4\nbad/!S\nhaus/oS\ngeh/hS\nkomm/T\n", {"gehs", "komm", "kommes"}},
      // Pieces of hyphenated compounds are no words: "-kanadier" would be cut to a
      // lower-case noun.
      {"hyphenated pieces", "PFX m Y 1\nPFX m K -k K\nSFX j Y 1\nSFX j 0 s- .\n", "2\nKanadier/mj\nBaden-Baden\n",
       {"Kanadier", "Baden-Baden"}},
      // A circumfix half is a word only with its other half: ge...t, not ge... or ...t.
      {"circumfix", "CIRCUMFIX f\nPFX G Y 1\nPFX G 0 ge/f .\nSFX T Y 2\nSFX T 0 t/f .\nSFX T 0 en .\n",
       "1\nlob/GT\n", {"lob", "gelobt", "loben"}},
      // ISO-8859-1 files come out in UTF-8.
      {"ISO-8859-1", "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n", "1\ncaf\xE9/S\n", {"café", "cafés"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Forms(c.dic, c.aff), c.expected) << c.name;
}

TEST(AffixExpand, ElidedPrefixesCanBeLeftToTheWordList) {
  // The French dictionary puts its elisions before any letter and before capitals.
  const std::string aff =
      "SET UTF-8\nFLAG long\nPFX L' Y 2\nPFX L' 0 l' .\nPFX L' a l'A a\nSFX S. Y 1\nSFX S. 0 s/L' .\n";
  EXPECT_EQ(Forms("2\narbre/L'S.\nlac/L'\n", aff),
            (Words{"arbre", "arbres", "l'arbre", "l'Arbre", "l'arbres", "l'Arbres", "lac", "l'lac"}));
  EXPECT_EQ(Forms("2\narbre/L'S.\nlac/L'\n", aff, false), (Words{"arbre", "arbres", "lac"}));
}

TEST(AffixExpand, DamagedOrForeignFilesAreRefused) {
  EXPECT_THROW(Forms("1\nword/S\n", "SET KOI8-R\n"), std::runtime_error);
  EXPECT_THROW(Forms("1\nword/S\n", "SFX S Y 1\nSFX S 0 s [ab\n"), std::runtime_error);
  EXPECT_THROW(Forms("1\nword/S\n", "SFX S Y 1\nSFX S 0\n"), std::runtime_error);
  // A flag the affix file does not define gives the word alone; a strip longer than the
  // word gives nothing.
  EXPECT_EQ(Forms("1\nox/SZ\n", "SFX S Y 1\nSFX S abc s .\n"), (Words{"ox"}));
}

}  // namespace
}  // namespace lx::words
