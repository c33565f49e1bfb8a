#include "host/core/files.h"
#include "lxpack/config/configuration.h"
#include "spell_fixture.h"

namespace lx {
namespace {

using testing::SpellTest;
using testing::TestDialog;

// The dialog's list: the dictionaries' Suggest, case-matched and sorted, unless the
// component or its configuration asks for the ranked engine, which puts the likeliest
// correction first, in the word's case, and runs no background stages.
TEST_F(SpellTest, DialogListFromTheRankedEngineWhenAskedFor) {
  struct Case {
    bool component, configuration;
    std::string first;
  };
  for (const Case& c : {Case{false, false, "Tea"}, Case{true, false, "The"}, Case{false, true, "The"}}) {
    spell->RankedSuggestions = c.component;
    spell->BackgroundSuggestions = true;
    spell->Configuration()->RankedSuggestions = c.configuration;
    EXPECT_EQ(spell->UsesRankedSuggestions(), c.component || c.configuration);
    int backgrounds = 0;
    then([&](TestDialog& d) {
      d.control->OnBackgroundStart = [&](TObject*) { ++backgrounds; };
      ASSERT_GT(d.list->Count(), 0);
      EXPECT_EQ(d.list->Items()[0], c.first);
      const int before = d.list->Count();
      d.word_edit->SetText("cta");
      d.control->Suggest();  // the Suggest command draws on the same engine
      EXPECT_GT(d.list->Count(), before);
      if (c.first == "The") {
        EXPECT_EQ(d.list->Items()[before], "cat");
      }
      ws->post_click(d.button(cmdCancel));
    });
    std::string text = "Teh cat";
    spell->CheckString(text);
    EXPECT_EQ(backgrounds, 0);  // the handler is set after the presentation started it
  }
}

TEST_F(SpellTest, PopupMenuFromTheRankedEngine) {
  spell->Load();
  std::string word = "Teh";
  ws->answer_popup({"The"});
  EXPECT_EQ(spell->SpellPopup(root.get(), TSpellPopupActions{spmIgnore}, 0, 0, word, 255, true), spmReplace);
  EXPECT_EQ(word, "The");
  ASSERT_EQ(ws->popups.size(), 1u);
  EXPECT_EQ(ws->popups[0].items[0].caption, "The");  // best first, not sorted
  int suggestions = 0;
  while (ws->popups[0].items[std::size_t(suggestions)].caption != "-") ++suggestions;
  EXPECT_LE(suggestions, 5);
}

// The user's own words, which no dictionary holds, are offered when close to the word.
TEST_F(SpellTest, RankedSuggestionsOfferTheUsersOwnWords) {
  spell->Load();
  spell->AddToUserDictionary("Zorblax");
  TStringList list;
  spell->GetRankedSuggestions("Zorblx", list, 10);
  ASSERT_GT(list.Count(), 0);
  EXPECT_EQ(list[0], "Zorblax");
  list.Clear();
  spell->GetRankedSuggestions("Zqxwvb", list, 10);
  EXPECT_LT(list.IndexOf("Zorblax"), 0);  // more than two edits away
}

// The configuration keeps the choice under its own key, written only while it is on.
TEST_F(SpellTest, RankedSuggestionsKeyRoundTrip) {
  const std::string path = dir.file("ranked.cfg");
  {
    TConfiguration c(path, "demo", "english.dct", "default.udt", TSpellOptions{soUpcase});
    EXPECT_FALSE(c.RankedSuggestions);
    c.RankedSuggestions = true;
    c.Save();
  }
  EXPECT_NE(ReadFileBytes(path).find("RankedSuggestions=1"), std::string::npos);
  {
    TConfiguration c(path, "demo", "english.dct", "default.udt", TSpellOptions{});
    EXPECT_TRUE(c.RankedSuggestions);
    TConfiguration copy("", "", "", "", TSpellOptions{});
    copy.Assign(c);
    EXPECT_TRUE(copy.RankedSuggestions);
    c.RankedSuggestions = false;
    c.Save();
  }
  EXPECT_EQ(ReadFileBytes(path).find("RankedSuggestions"), std::string::npos);
  TConfiguration c(path, "demo", "english.dct", "default.udt", TSpellOptions{});
  EXPECT_FALSE(c.RankedSuggestions);
  EXPECT_TRUE(c.Options.Contains(soUpcase));
}

// A word in capitals with an ignored suffix ("DOG'S", here "DOGS" with the suffix "s"),
// soUpcase off, "dog" in the dictionary but not "dogs": word acceptance strips, then
// lowers, and rejects it; the check loop lowers, then strips, and passes it. Both orders
// are the rules as written for each, and stay so.
TEST_F(SpellTest, PossessiveInCapitalsAcceptedByTheCheckLoopOnly) {
  TSpellOptions options = spell->GetCurrentOptions();
  options.Exclude(soUpcase);
  spell->SetCurrentOptions(options);
  spell->IgnoreSuffix = "s";
  spell->SynchPS();
  spell->ExtraCharacters = "DOG";  // capitals the dictionary's words lack
  spell->Load();
  bool acceptable = true;
  spell->WordAcceptable("DOGS", acceptable);
  EXPECT_FALSE(acceptable);
  std::string text = "the DOGS hat";
  then([this](TestDialog&) {
    ADD_FAILURE() << "stopped at " << spell->CheckWord();
    ws->post_click(dialog().button(cmdCancel));
  });
  spell->CheckString(text);
  EXPECT_EQ(spell->Dialog(), nullptr);  // nothing stopped the check
  EXPECT_EQ(spell->WordCount(), 3);
}

// A run of letters longer than any word gets no background candidates, where the
// two-edit stages would try millions; a word within the limit still gets them.
TEST_F(SpellTest, BackgroundSuggestionsSkipOverlongWords) {
  spell->Load();
  TStringList found;
  spell->Background(std::string(kBackgroundMaxLength + 1, 't'), found, true);
  EXPECT_EQ(found.Count(), 0);
  spell->Background("thw", found, true);
  EXPECT_GE(found.IndexOf("the"), 0);
}

}  // namespace
}  // namespace lx
