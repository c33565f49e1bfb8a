// Dictionaries by language: the names users and client programs give, and the compiled
// dictionaries of other languages checking real sentences of their language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "host/core/files.h"
#include "lxspell_fixture.h"
#include "tools/lxspell/dictionary_names.h"
#include "tools/lxspell/session.h"

namespace lx::testing {
namespace {

using lxspell::CanonicalTag;
using lxspell::DictionaryTags;
using lxspell::FindLanguageDictionary;

TEST(DictionaryNames, NamesAndTagsFindTheirLanguagesDictionary) {
  TempDir dir;
  // Each file holds a single byte, so the lookups below are shown to go by file name alone.
  for (const char* name : {"english", "de_DE", "de_CH", "fr_FR", "nb_NO", "pt_BR"})
    WriteFileAtomically(dir.file(std::string(name) + ".dct"), "x");
  struct Case {
    const char* name;
    const char* file;  // "" for none
    // Set when only another region of the language has a dictionary, as en_AU finding english.
    bool other_region;
  };
  // Names match in any case, with - or _, with a codeset suffix dropped and language names
  // accepted; names that climb out of the directory, an unknown language or an empty name find
  // nothing.
  const Case cases[] = {
      {"en_US", "english", false},
      {"en", "english", false},
      {"en-us", "english", false},
      {"en_US.UTF-8", "english", false},
      {"american", "english", false},
      {"en_AU", "english", true},
      {"de_DE", "de_DE", false},
      {"de-de", "de_DE", false},
      {"de", "de_DE", false},
      {"deutsch", "de_DE", false},
      {"deutsch8", "de_DE", false},
      {"de_CH", "de_CH", false},
      {"de_AT", "de_DE", true},
      {"francais", "fr_FR", false},
      {"fr_CA", "fr_FR", true},
      {"nb", "nb_NO", false},
      {"norsk", "nb_NO", false},
      {"pt", "pt_BR", false},
      {"es", "", false},
      {"castellano", "", false},
      {"../english", "", false},
      {"de/../english", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    const auto match = FindLanguageDictionary(dir.path(), c.name);
    // An empty file field expects no match, that is, an empty path.
    const std::string want = *c.file ? dir.file(std::string(c.file) + ".dct") : std::string();
    EXPECT_EQ(match.path, want) << c.name;
    EXPECT_EQ(match.other_region, c.other_region) << c.name;
  }
  // CanonicalTag upper-cases the region and keeps what follows it.
  EXPECT_EQ(CanonicalTag("de_de_1901"), "de_DE_1901");
  // DictionaryTags lists the tags sorted, with english given as en_US.
  EXPECT_EQ(DictionaryTags(dir.path()),
            (std::vector<std::string>{"de_CH", "de_DE", "en_US", "fr_FR", "nb_NO", "pt_BR"}));
}

// The dictionaries the build compiles from Debian's German, French and Spanish word lists
// (scripts/dictionaries): everyday sentences pass whole, with the language's capitals,
// accents, elisions (typed with either apostrophe) and German compounds; misspellings are
// still found.
class LanguageDictionaryTest : public LxspellTest {
 protected:
  std::string list(const std::string& tag, const std::string& text) {
    // ExtractFilePath keeps the trailing separator, so the tag's file name is appended directly.
    const std::string data = ExtractFilePath(lxspell::DefaultDictionary());
    // A missing dictionary yields a marker instead of a list, so the test can skip.
    if (!FileExists(data + tag + ".dct")) return "<no " + tag + ".dct>";
    // Lists the misspelt words of TEXT one per line, using the two-letter language name and no
    // user dictionary; status 0 is expected even when words are found.
    const RunResult r = run_plain({"-l", "-d", tag.substr(0, 2), "--user", ""}, text);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
};

TEST_F(LanguageDictionaryTest, SentencesOfTheLanguagePassAndMisspellingsAreFound) {
  struct Case {
    const char* tag;
    const char* sentence;
    const char* flagged;
  };
  // German cases cover capitals written out with SS, a noun in lower case and compounds; French
  // cases cover elisions with either apostrophe and the capitals after them.
  const Case cases[] = {
      {"de_DE", "Die Größe der Datei ist für Übersetzungen nicht maßgeblich, schrieb Jürgen.\n", ""},
      {"de_DE", "Übersicht: Die Einträge werden alphabetisch sortiert, außer auf der Straße.\n", ""},
      {"de_DE", "GRÖSSE UND MASSE: DIE STRASSE IST GROSS, NICHT GROSSS ODER GRÖSSSE.\n", "GROSSS\nGRÖSSSE\n"},
      {"de_DE", "Das Verzeichnis ist leeer und die Dattei fehlt.\n", "leeer\nDattei\n"},
      {"de_DE", "Die Kanadier und die kanadier.\n", "kanadier\n"},  // a noun in lower case
      // compounds no word list holds, and misspelt ones
      {"de_DE", "Die Paketverwaltung schreibt Verbindungsdaten ins Wurzelverzeichnis.\n", ""},
      {"de_DE", "Die Hausstür der Paketverwaltnug.\n", "Hausstür\nPaketverwaltnug\n"},
      {"fr_FR", "L'option n'est pas d'un intérêt majeur ; c'est l’état qu'il préfère à l'école.\n", ""},
      {"fr_FR", "Aujourd'hui, jusqu'à présent, lorsqu'il écrit, il s'arrête.\n", ""},
      {"fr_FR", "L'Europe et L'EUROPE ; D'Italie, L'ÉTAT, QU'IL. L'europe, L'EUROPPE.\n", "L'europe\nL'EUROPPE\n"},
      {"fr_FR", "Le fichier est introuvabel et l'ordinatuer s'arrête.\n", "introuvabel\nl'ordinatuer\n"},
      {"es_ES", "No se puede abrir el archivo; los paquetes están en la línea de órdenes.\n", ""},
      {"es_ES", "El niño comió una manzana mientras leía el periódico.\n", ""},
      {"es_ES", "Los archivvos no exsisten.\n", "archivvos\nexsisten\n"},
  };
  // Each case expects exactly its flagged words, one per line in sentence order; an empty string
  // means the sentence passes whole.
  for (const Case& c : cases) {
    const std::string out = list(c.tag, c.sentence);
    // The first missing dictionary skips the rest of the test, since GTEST_SKIP returns from it.
    if (out.rfind("<no ", 0) == 0) GTEST_SKIP() << out << " (scripts/setup installs the word lists)";
    EXPECT_EQ(out, c.flagged) << c.tag << ": " << c.sentence;
  }
}

}  // namespace
}  // namespace lx::testing
