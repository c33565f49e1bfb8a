#include <atomic>
#include <filesystem>

#include "spell_fixture.h"

extern std::atomic<long> g_allocations;  // alloc_counter.cpp

namespace lx {
namespace {

using testing::SpellTest;

TEST_F(SpellTest, WordAcceptableFollowsTheOptions) {
  struct Case {
    const char* word;
    TSpellOptions options;
    bool acceptable;
  } cases[] = {
      {"", {}, true},  // all digits: vacuously
      {"NASA", {}, true},   {"SNA", {soUpcase}, true}, {"SNA", {}, false}, {"B52", {soNumbers}, true},
      {"B52", {}, false},   {"1999", {}, true},        {"The", {}, true},  // found in lower case
      {"'cat", {}, true},                                                  // a prefix stripped
      {"cat's", {}, true},                                                 // a suffix stripped
      {"cats'", {}, false},                                                // "cats" is no word here
      {"cat''", {}, false},                                                // the first apostrophe is not at the end
      {"''cat'", {}, true}, {"CAT'S", {}, false},  // stripped first, then lowered: "cat's" is no word
      {"tset", {}, false},
  };
  spell->Load();
  for (const Case& c : cases) {
    spell->SetCurrentOptions(c.options);
    bool acceptable = !c.acceptable;
    spell->WordAcceptable(c.word, acceptable);
    EXPECT_EQ(acceptable, c.acceptable) << c.word;
  }
}

// With CompoundWords a word put together from dictionary words of four letters or more
// passes: each part as the dictionary has it, in lower case or capitalised, a linking s
// between parts. Without it (the default) only the dictionary's words pass.
TEST_F(SpellTest, CompoundWordsPassOnlyWhenTurnedOn) {
  spell->Load();
  const std::pair<const char*, bool> cases[] = {{"helloworld", true},   {"Helloworld", true},   {"HELLOWORLD", true},
                                                {"thanthenthat", true}, {"helloparis", true},   {"hellosworld", true},
                                                {"helloworlds", false}, {"hellocat", false},    {"chatathello", false},
                                                {"hellowrld", false},   {"hellosxworld", false}};
  for (auto [word, passes] : cases) {
    bool acceptable = true;
    spell->CompoundWords = false;
    spell->WordAcceptable(word, acceptable);
    EXPECT_FALSE(acceptable) << word;
    spell->CompoundWords = true;
    spell->WordAcceptable(word, acceptable);
    EXPECT_EQ(acceptable, passes) << word;
  }
}

// With CapitalsAsListed a word in capitals passes when the dictionary lists it
// capitalised; words in lower case passed that way before.
TEST_F(SpellTest, CapitalsPassAsTheDictionaryCapitalisesThem) {
  spell->Load();
  const std::tuple<const char*, bool, bool> cases[] = {// word, passes without, passes with the setting
                                                       {"PARIS", false, true},  {"PARIS'S", false, true},
                                                       {"HELLO", true, true},   {"PARISH", false, false},
                                                       {"PaRIS", false, false}, {"paris", false, false}};
  for (auto [word, without, with] : cases) {
    bool acceptable = !without;
    spell->CapitalsAsListed = false;
    spell->WordAcceptable(word, acceptable);
    EXPECT_EQ(acceptable, without) << word;
    spell->CapitalsAsListed = true;
    spell->WordAcceptable(word, acceptable);
    EXPECT_EQ(acceptable, with) << word;
  }
}

TEST_F(SpellTest, PrefixesAndSuffixes) {
  EXPECT_EQ(spell->Prefixes().ToVector(), std::vector<std::string>{"'"});
  EXPECT_EQ(spell->Suffixes().ToVector(), (std::vector<std::string>{"'", "'s"}));
  const std::pair<const char*, const char*> cases[] = {
      {"'tis", "tis"},    {"dog's", "dog"},  {"dogs'", "dogs"}, {"rock'n'roll", "rock'n'roll"},
      {"dog''", "dog''"}, {"''dog'", "dog"}, {"'", ""}};
  for (auto [word, stripped] : cases) EXPECT_EQ(spell->RemovePS(word), stripped) << word;
  spell->IgnorePrefix = ";un;;re;";
  spell->SynchPS();
  EXPECT_EQ(spell->Prefixes().ToVector(), (std::vector<std::string>{"un", "re"}));
}

TEST_F(SpellTest, CaseOfSuggestions) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Teh", "the", "The"}, {"TEH", "the", "THE"},      {"HELO", "hello", "HELLO"},
      {"tEh", "the", "tHe"}, {"helo", "hello", "hello"}, {"HeLo", "hello", "HeLlo"}};
  for (auto [original, match, want] : cases) {
    std::string m = match;
    TLorvexSpell::MatchCase(m, original);
    EXPECT_EQ(m, want) << original;
  }
  TStringList list;
  list.Add("Paris");
  list.Add("paris");
  list.Add("parish");
  spell->MatchCaseList(list, "PARIS");
  // Equal but for case, "Paris" and "PARIS" keep their order.
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Paris", "PARIS", "PARISH"}));
  EXPECT_TRUE(list.Sorted());
}

TEST_F(SpellTest, ChangeAllAndAutoCorrectTables) {
  spell->AddChangeAll("teh", "the");
  EXPECT_EQ(spell->ReplaceWith("teh"), "the");
  std::string r = "unchanged";
  EXPECT_FALSE(spell->AutoCorrectExistsForWord("teh", r));
  EXPECT_EQ(r, "unchanged");
  spell->AddAutoCorrectToUserDictionary("adn", "and");
  EXPECT_EQ(spell->ReplaceWith("adn"), "and");
  EXPECT_TRUE(spell->AutoCorrectExistsForWord("adn", r));
  EXPECT_EQ(r, "and");
  spell->Reset();  // the user dictionary's pair stays, the change-all pair goes
  EXPECT_EQ(spell->ReplaceWith("teh"), "");
  EXPECT_EQ(spell->ReplaceWith("adn"), "and");
}

TEST_F(SpellTest, CharacterSetOfAllDictionaries) {
  testing::compile_words(dir, {"eta"}, "one.dct");
  testing::compile_words(dir, {"tax"}, "two.dct");
  TConfiguration& c = *spell->Configuration();
  c.Load();  // scans the directory again: english, one, two
  for (auto& m : c.Mains) m->Active = m->FileName != dir.file("english.dct");
  spell->SynchLists();
  ASSERT_EQ(spell->MainDictionaries().size(), 2u);
  spell->Load();
  spell->Languages().Modules[0]->Captions.Put(2, "-");
  spell->ExtraCharacters = "-_";
  EXPECT_EQ(spell->GetCharSet(),
            "etax"
            "-"
            "-_");  // appended as they are, duplicates and all
}

TEST_F(SpellTest, ExistsAllocatesNothing) {
  spell->Load();
  spell->AddIgnoreAll("zebra");
  const long before = g_allocations;
  int found = 0;
  for (int i = 0; i < 1000; ++i)
    for (const char* w : {"cat", "tset", "zebra", "hello", "", "x"}) found += spell->Exists(w);
  EXPECT_EQ(g_allocations - before, 0);
  EXPECT_EQ(found, 3000);
}

TEST_F(SpellTest, DictionarySetFollowsTheConfiguration) {
  testing::compile_words(dir, {"alpha"}, "second.dct");
  TConfiguration& c = *spell->Configuration();
  c.Load();  // the directory holds two dictionaries now; only english.dct is active
  spell->SynchLists();
  ASSERT_EQ(spell->MainDictionaries().size(), 1u);
  const TDictionary* first = spell->MainDictionaries()[0].get();
  spell->Load();
  spell->SynchLists();  // nothing new is made, the loaded dictionary stays loaded
  EXPECT_EQ(spell->MainDictionaries()[0].get(), first);
  EXPECT_TRUE(first->Loaded());
  spell->setAlwaysActive(true);
  spell->Unload();
  EXPECT_TRUE(spell->DictionariesLoaded());
  spell->setAlwaysActive(false);
  EXPECT_FALSE(spell->DictionariesLoaded());
  spell->SetFLangIndex(1);  // only one module
  EXPECT_EQ(spell->LanguageIndex(), 0);
}

TEST_F(SpellTest, ConfigurationFileBesideTheProgramUnlessNamedAbsolutely) {
  EXPECT_EQ(spell->Configuration()->FileName, dir.file("LORVEX.CFG"));
  std::filesystem::create_directories(dir.file("home"));
  spell->SetFileName(dir.file("home/own.cfg"));  // still in the program's directory mode
  EXPECT_EQ(spell->Configuration()->FileName, dir.file("home/own.cfg"));
  spell->SetFileName("relative.cfg");
  EXPECT_EQ(spell->Configuration()->FileName, dir.file("relative.cfg"));
}

TEST_F(SpellTest, NoMainDictionaryAsksForTheConfiguration) {
  TConfiguration& c = *spell->Configuration();
  for (auto& m : c.Mains) m->Active = false;
  spell->SynchLists();
  ws->answer_message(mrNo);
  spell->Load();
  EXPECT_FALSE(spell->DictionariesLoaded());
  ASSERT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(ws->messages[0].request.Text,
            "A main dictionary has yet to be\r\nset for this configuration.\r\n\r\nEdit configuration?");
}

TEST_F(SpellTest, MissingDictionaryIsReported) {
  TConfiguration& c = *spell->Configuration();
  c.Mains[0]->FileName = dir.file("gone.dct");
  spell->SynchLists();
  spell->Load();
  ASSERT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(ws->messages[0].request.Text, "Unable to find dictionary file:\r\n" + dir.file("gone.dct"));
  EXPECT_TRUE(ws->messages[0].request.Buttons.Contains(mbAbort));
  EXPECT_FALSE(spell->Exists("cat"));
}

}  // namespace
}  // namespace lx
