/*
 * Tests lookups from start to end on the headless widgetset. Each then step is queued before
 * LookupWord or lookup_in_edit runs, and it runs once the dialog waits for the user. The step
 * checks the dialog and posts the clicks, keys or selections that carry on. The lookup call
 * returns after a step has closed the dialog. The tests cover replacing the word in an edit and
 * its capital, every way of closing, the topic history and bounds kept between dialogs, browsing
 * entries and misses, double clicks, a second lookup while a dialog is open, components without a
 * parser, placement beside the word and on the screen, and a thesaurus file that is missing.
 */
#include <algorithm>
#include <filesystem>
#include <optional>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/ini_file.h"
#include "host/ui/buttons.h"
#include "lookup_fixture.h"

namespace lx {
namespace {

using testing::index_of;
using testing::items;
using testing::LookupTest;
using Words = std::vector<std::string>;

TEST_F(LookupTest, QuickInAnEditBecomesFast) {
  then([this](TThesaurusDialog& d) {
    EXPECT_TRUE(d.Modal());
    EXPECT_EQ(d.Caption(), "Thesaurus Lookup:");
    EXPECT_EQ(d.FormStyle(), fsStayOnTop);
    // With the caret at 4 in "Go Quick now", the word selected in the edit is "Quick", and it is
    // shown in lower case.
    EXPECT_EQ(edit->SelText(), "Quick");
    EXPECT_EQ(d.WordEdit->Text(), "quick");
    // The word comes first as a topic, then each entry that lists it, with the part of speech:
    // fast and speedy both list quick as an adjective.
    EXPECT_EQ(items(d.Lookup->Items()), (Words{"quick  (Context)", "fast  (Adj.)", "speedy  (Adj.)"}));
    EXPECT_EQ(d.ContextEdit->Text(), "quick");
    EXPECT_EQ(items(d.LB3->Items()), (Words{"fast", "speedy", "rapid"}));
    // The entry of quick has only adjectives, so only the Adj tab is visible.
    for (TTabSheet* sheet : d.sheets()) EXPECT_EQ(sheet->TabVisible(), sheet == d.Sheet3) << sheet->Caption();
    // A topic without nouns opens on its first page that has words, nothing selected.
    EXPECT_EQ(d.PageControl->ActivePage(), d.Sheet3);
    EXPECT_EQ(d.LB3->ItemIndex(), -1);
    pick_word(d, 2, "fast");
  });
  then([this](TThesaurusDialog& d) {
    // The synonym clicked was looked up in turn.
    EXPECT_EQ(d.WordEdit->Text(), "fast");
    // The history holds the newest topic first.
    EXPECT_EQ(items(d.ContextEdit->Items()), (Words{"fast", "quick"}));
    // The entry of fast also has verbs, so the Verb tab becomes visible.
    EXPECT_EQ(items(d.LB2->Items()), (Words{"diet", "starve"}));
    EXPECT_TRUE(d.Sheet2->TabVisible());
    ws->post_click(*d.ReplaceButton);
  });
  lookup_in_edit("Go Quick now", 4);
  // The edit held "Quick", so the chosen "fast" is capitalised before it replaces the selection.
  EXPECT_EQ(edit->Text(), "Go Fast now");
  EXPECT_EQ(thes->Replacement(), "Fast");
  EXPECT_EQ(ws->modal_forms, Words{"Thesaurus Lookup:"});
  EXPECT_FALSE(thes->DialogOpen());
  EXPECT_EQ(thes->Dialog(), nullptr);
  EXPECT_EQ(thes->CurrentParser(), nullptr);
  EXPECT_FALSE(thes->ThesaurusLoaded());  // DemandLoad
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);
}

// Only a first byte from A to Z capitalises the replacement, and only its first letter: "QUICK"
// gives "Fast", while a digit, the non-ASCII byte or an empty word leaves "fast" as it is; "1st"
// has no letter to raise.
TEST_F(LookupTest, TheReplacementTakesACapitalOnlyFromAnAsciiCapital) {
  const struct {
    const char* word;
    const char* shown;
    std::optional<std::string> chosen;  // none: Cancel
    const char* result;
  } cases[] = {
      {"Quick", "quick", "fast", "Fast"},   {"QUICK", "quick", "fast", "Fast"},     {"quick", "quick", "fast", "fast"},
      {"1quick", "1quick", "fast", "fast"}, {"\xC9lan", "\xC9lan", "fast", "fast"}, {"", "", "fast", "fast"},
      {"Quick", "quick", "1st", "1st"},     {"Quick", "quick", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    then([this, &c](TThesaurusDialog& d) {
      // LookupWord opens the dialog without making it modal, so modal_forms stays empty at the
      // end.
      EXPECT_FALSE(d.Modal());
      // Only ASCII capitals are lowered in the word shown; the other cases show the word
      // unchanged.
      EXPECT_EQ(d.WordEdit->Text(), c.shown);
      if (!c.chosen) {
        ws->post_click(*d.CancelButton);
        return;
      }
      d.WordEdit->SetText(*c.chosen);
      ws->post_click(*d.ReplaceButton);
    });
    EXPECT_EQ(thes->LookupWord(c.word), c.result) << c.word;
    EXPECT_FALSE(thes->DialogOpen());
  }
  EXPECT_TRUE(ws->modal_forms.empty());
}

TEST_F(LookupTest, EveryWayOfClosingWithoutReplaceLeavesTheTextAlone) {
  // The three ways out are the Cancel button, Escape in the word edit, and closing the window.
  const std::function<void(THeadlessWidgetSet&, TThesaurusDialog&)> closes[] = {
      [](THeadlessWidgetSet& w, TThesaurusDialog& d) { w.post_click(*d.CancelButton); },
      [](THeadlessWidgetSet& w, TThesaurusDialog& d) { w.post_key(*d.WordEdit, VK_ESCAPE); },
      [](THeadlessWidgetSet& w, TThesaurusDialog& d) { w.post_close(d); },
  };
  for (const auto& close : closes) {
    for (const bool modal : {true, false}) {
      then([this, &close](TThesaurusDialog& d) {
        d.WordEdit->SetText("fast");
        close(*ws, d);
      });
      // Each close is tried once in a modal lookup from the edit and once in LookupWord, so three
      // modal forms are counted at the end.
      if (modal)
        lookup_in_edit("Go Quick now", 4);
      else
        EXPECT_EQ(thes->LookupWord("Quick"), "");
      EXPECT_EQ(edit->Text(), "Go Quick now");
      EXPECT_EQ(thes->Replacement(), "");
      EXPECT_FALSE(thes->DialogOpen());
      // Even with "fast" typed, the edit and Replacement stay unchanged, and DemandLoad unloads
      // the thesaurus.
      EXPECT_FALSE(thes->ThesaurusLoaded());
    }
  }
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);
  EXPECT_EQ(ws->modal_forms.size(), 3u);
}

TEST_F(LookupTest, TopicsAndBoundsCarryOverToTheNextDialog) {
  int width = 0;
  then([this, &width](TThesaurusDialog& d) {
    // The first dialog comes up in the middle of the screen.
    EXPECT_EQ(d.Left(), 1024 / 2 - d.Width() / 2);
    EXPECT_EQ(d.Top(), 768 / 2 - d.Height() / 2);
    // The resize and the move are both posted, so they take effect before the Cancel click queued
    // next.
    ws->post_resize(d, d.Width(), 300);
    ws->post([&d] { d.user_move(50, 60); });
    width = d.Width();
  });
  then_cancel();
  EXPECT_EQ(thes->LookupWord("quick"), "");
  EXPECT_EQ(thes->SavedBounds(), (DialogBounds{50, 60, width, 300}));
  EXPECT_TRUE(thes->PositionKnown());
  EXPECT_EQ(items(thes->TopicHistory()), Words{"quick"});

  // The second dialog reopens at the bounds saved on close, and speedy joins the history ahead of
  // quick.
  then([this](TThesaurusDialog& d) {
    EXPECT_EQ((DialogBounds{d.Left(), d.Top(), d.Width(), d.Height()}), thes->SavedBounds());
    EXPECT_EQ(items(d.ContextEdit->Items()), (Words{"speedy", "quick"}));
    EXPECT_EQ(d.ContextEdit->Text(), "speedy");
    // Picking quick, the second history item, looks it up.
    ws->post_select(*d.ContextEdit, 1);
  });
  then([this](TThesaurusDialog& d) {
    // A topic from the history is looked up and shown where it is, not added again.
    EXPECT_EQ(d.WordEdit->Text(), "quick");
    EXPECT_EQ(items(d.ContextEdit->Items()), (Words{"speedy", "quick"}));
    EXPECT_EQ(d.ContextEdit->ItemIndex(), 1);
    ws->post_click(*d.CancelButton);
  });
  EXPECT_EQ(thes->LookupWord("speedy"), "");
  EXPECT_EQ(items(thes->TopicHistory()), (Words{"speedy", "quick"}));
}

TEST_F(LookupTest, BrowsingEntriesWordsAndMisses) {
  then([this](TThesaurusDialog& d) { ws->post_select(*d.Lookup, index_of(d.Lookup->Items(), "speedy  (Adj.)")); });
  then([this](TThesaurusDialog& d) {
    // The entry of speedy, reached as an adjective: its topic shown, the word picked out.
    EXPECT_EQ(d.ContextEdit->Text(), "speedy");
    EXPECT_EQ(d.PageControl->ActivePage(), d.Sheet3);
    EXPECT_EQ(items(d.LB3->Items()), (Words{"quick", "fast"}));
    EXPECT_EQ(d.LB3->ItemIndex(), 0);
    EXPECT_EQ(d.WordEdit->Text(), "quick");
    d.WordEdit->SetText("zebra");
    // Enter in the word edit does what the Lookup button does.
    ws->post_key(*d.WordEdit, VK_RETURN);  // Enter in the word looks it up
  });
  then([this](TThesaurusDialog& d) {
    // A miss lists "Not Found." and leaves the lists of the entry shown.
    EXPECT_EQ(items(d.Lookup->Items()), Words{"Not Found."});
    EXPECT_EQ(items(d.LB3->Items()), (Words{"quick", "fast"}));
    // Selecting "Not Found." changes nothing, as the next step's lists show.
    ws->post_select(*d.Lookup, 0);  // carries no entry
    d.WordEdit->SetText("run");
    ws->post_click(*d.LookupButton);
  });
  then([this](TThesaurusDialog& d) {
    EXPECT_EQ(items(d.Lookup->Items()), Words{"run  (Context)"});
    EXPECT_EQ(items(d.LB1->Items()), Words{"dash"});
    EXPECT_EQ(items(d.LB2->Items()), (Words{"sprint", "race"}));
    // run has nouns, so the dialog opens on the Noun tab with nothing selected, and the Adj tab is
    // hidden.
    EXPECT_EQ(d.PageControl->ActivePage(), d.Sheet1);
    EXPECT_EQ(d.LB1->ItemIndex(), -1);
    EXPECT_FALSE(d.Sheet3->TabVisible());
    d.WordEdit->SetText("");
    ws->post_click(*d.LookupButton);  // nothing to look up
  });
  then([this](TThesaurusDialog& d) {
    EXPECT_EQ(items(d.Lookup->Items()), Words{"run  (Context)"});
    ws->post_click(*d.CancelButton);
  });
  // The queued steps all run inside this call; it returns once Cancel is clicked.
  thes->LookupWord("quick");
}

TEST_F(LookupTest, DoubleClicksDecideWhichClickLooksUp) {
  const auto click_synonym = [this](TThesaurusDialog& d, bool twice) { pick_word(d, 2, "fast", twice); };
  const auto click_entry = [this](TThesaurusDialog& d, bool twice) {
    const int i = index_of(d.Lookup->Items(), "speedy  (Adj.)");
    twice ? ws->post_dbl_select(*d.Lookup, i) : ws->post_select(*d.Lookup, i);
  };
  // The same clicks are tried without and then with DoubleClicks; with it set, the single clicks
  // leave quick as both word and topic.
  for (const bool doubles : {false, true}) {
    thes->DoubleClicks = doubles;
    // Single clicks look the synonym up and show the entry; with DoubleClicks they do
    // nothing, and double clicks do it.
    then([&](TThesaurusDialog& d) { click_synonym(d, false); });
    then([&](TThesaurusDialog& d) {
      EXPECT_EQ(d.WordEdit->Text(), doubles ? "quick" : "fast");
      click_entry(d, false);
    });
    then([&](TThesaurusDialog& d) {
      EXPECT_EQ(d.ContextEdit->Text(), doubles ? "quick" : "speedy");
      click_synonym(d, true);
    });
    then([&](TThesaurusDialog& d) {
      EXPECT_EQ(d.WordEdit->Text(), "fast");
      click_entry(d, true);
    });
    then([&](TThesaurusDialog& d) {
      EXPECT_EQ(d.ContextEdit->Text(), "speedy");
      ws->post_click(*d.CancelButton);
    });
    thes->LookupWord("quick");
  }
}

TEST_F(LookupTest, ASecondLookupWhileADialogIsOpenOnlyBringsItForward) {
  then([this](TThesaurusDialog& d) {
    form->BringToFront();
    edit->SetText("Go Quick now");
    edit->SetSel(4, 4);
    // With a dialog already open, Lookup only brings it forward: the edit gets no selection, no
    // parser is kept, and LookupWord returns "" at once without showing fast.
    thes->Lookup(edit);
    EXPECT_TRUE(d.Active());
    EXPECT_EQ(thes->Dialog(), &d);
    EXPECT_EQ(dialogs_on_screen(), 1);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(thes->CurrentParser(), nullptr);
    EXPECT_EQ(thes->LookupWord("fast"), "");
    EXPECT_EQ(d.WordEdit->Text(), "speedy");
    EXPECT_EQ(d.ContextEdit->Text(), "speedy");
    d.WordEdit->SetText("quick");
    ws->post_click(*d.ReplaceButton);
  });
  // The capital comes from "Speedy", giving "Quick"; the edit is untouched because this lookup was
  // not made from it.
  EXPECT_EQ(thes->LookupWord("Speedy"), "Quick");
  EXPECT_EQ(edit->Text(), "Go Quick now");
  EXPECT_TRUE(ws->modal_forms.empty());

  // The same while a lookup in the edit waits in its modal dialog: its parser stays.
  then([this](TThesaurusDialog& d) {
    TParser* running = thes->CurrentParser();
    ASSERT_NE(running, nullptr);
    // While the edit's modal lookup runs, the second Lookup leaves the running parser in place.
    thes->Lookup(edit);
    EXPECT_EQ(thes->CurrentParser(), running);
    d.WordEdit->SetText("fast");
    ws->post_click(*d.ReplaceButton);
  });
  lookup_in_edit("Go Quick now", 4);
  EXPECT_EQ(edit->Text(), "Go Fast now");
}

TEST_F(LookupTest, AComponentWithoutAParserLeavesNoDialogBehind) {
  TButton* button = new TButton(form);
  button->SetParent(form);
  // A button gives no parser, and neither does nullptr: no dialog opens and nothing goes modal.
  thes->Lookup(button);
  thes->Lookup(nullptr);
  EXPECT_FALSE(thes->DialogOpen());
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);
  EXPECT_TRUE(ws->modal_forms.empty());

  then_cancel();
  // The component still works afterwards, opening one modal dialog.
  lookup_in_edit("quick", 0);
  EXPECT_EQ(ws->modal_forms.size(), 1u);
}

TEST_F(LookupTest, TheDialogKeepsClearOfTheWord) {
  const struct {
    int form_left, form_top;
    bool above;
  } cases[] = {{100, 100, false}, {100, 700, true}, {900, 100, false}};
  for (const auto& c : cases) {
    form->SetBounds(c.form_left, c.form_top, 400, 60);
    edit->SetText("a run b");
    edit->SetSel(3, 3);
    // Where the word is, as the edit's parser sees it.
    auto parser = GetGenericParser(edit);
    std::string word;
    parser->StartAtCursor();
    parser->NextWord(word);
    parser->SelectWord();
    TRect sel;
    parser->GetSelPosition(sel);
    ASSERT_EQ(word, "run");
    then([this, &c, sel](TThesaurusDialog& d) {
      // Below means 2 pixels under the word's rectangle, above means 2 pixels over it.
      const int top = c.above ? sel.Top - d.Height() - 2 : sel.Bottom + 2;
      EXPECT_EQ(d.Top(), top) << c.form_top;
      EXPECT_EQ(d.Left(), std::min(sel.Left, 1024 - d.Width())) << c.form_left;
      ws->post_click(*d.CancelButton);
    });
    thes->Lookup(edit);
  }
}

TEST_F(LookupTest, SetBoundsInScreenKeepsTheDialogOnTheScreen) {
  ASSERT_TRUE(thes->InitDialog());
  TThesaurusDialog& d = dialog();
  const int w = d.Width(), h = d.Height();
  const struct {
    TRect r;
    int left, top;
  } cases[] = {
      {{10, 20, w, h}, 10, 20},
      {{-5, -7, w, h}, 0, 0},
      {{1000, 760, w, h}, 1024 - w, 768 - h},
      {{10, 20, 1100, 900}, 1024 - 1100, 768 - 900},  // larger than the screen
  };
  for (const auto& c : cases) {
    // The dialog keeps its size; only the position is pulled onto the screen, so -5, -7 becomes 0,
    // 0.
    thes->SetBoundsInScreen(c.r);
    EXPECT_EQ(d.Left(), c.left);
    EXPECT_EQ(d.Top(), c.top);
    EXPECT_EQ(d.Width(), w);
    EXPECT_EQ(d.Height(), h);
  }
  thes->CancelButtonClick(nullptr);
  // Closing saves the last position: 1024 - 1100 = -76 and 768 - 900 = -132, with the dialog's own
  // size.
  EXPECT_EQ(thes->SavedBounds(), (DialogBounds{1024 - 1100, 768 - 900, w, h}));
}

// The thesaurus file is missing: the user is asked to locate it.
TEST_F(LookupTest, AThesaurusThatCannotBeLoadedIsReported) {
  const std::string located = testing::compile_source(dir, testing::kLookupSource, "elsewhere.thr");
  // The copy under another name is made first; removing the default file makes every load fail.
  std::filesystem::remove(dir.file("LORVEX.THR"));
  const std::string unable = "Unable to load thesaurus file.";
  const std::string ask = kThesaurusNotLocated;

  // Answering No to the question ends in the "unable" error and an empty result.
  ws->answer_message(mrNo);
  EXPECT_EQ(thes->LookupWord("quick"), "");
  ws->answer_message(mrYes);
  // Answering Yes but cancelling the file dialog fails the same way, and the edit keeps its text.
  ws->cancel_file_dialog();
  lookup_in_edit("Go Quick now", 4);
  EXPECT_EQ(edit->Text(), "Go Quick now");
  EXPECT_EQ(message_texts(), (Words{ask, unable, ask, unable}));
  EXPECT_EQ(ws->messages[0].request.Type, mtInformation);
  EXPECT_EQ(ws->messages[0].request.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(ws->messages[1].request.Type, mtError);
  EXPECT_EQ(ws->messages[1].request.Buttons, TMsgDlgButtons{mbOK});
  EXPECT_FALSE(thes->DialogOpen());
  EXPECT_TRUE(ws->modal_forms.empty());
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);

  // Located by hand, the file is loaded and remembered in the configuration.
  ws->answer_message(mrYes);
  ws->answer_file(located);
  then_cancel();
  lookup_in_edit("Go Quick now", 4);
  // The first file dialog was the cancelled one; the second is where the file was located.
  ASSERT_EQ(ws->file_dialogs.size(), 2u);
  const TFileDialogRequest& r = ws->file_dialogs[1].request;
  EXPECT_EQ(r.Title, "Locate Thesaurus File");
  EXPECT_EQ(r.Filter, "Thesaurus Files|*.thr");
  EXPECT_EQ(r.DefaultExt, "thr");
  EXPECT_TRUE(r.Options.Contains(ofPathMustExist));
  EXPECT_TRUE(r.Options.Contains(ofFileMustExist));
  EXPECT_EQ(ws->modal_forms.size(), 1u);
  // There is no lorvex.cfg in the directory, so the located path is written to thesaur.cfg.
  EXPECT_EQ(TIniFile(dir.file("thesaur.cfg")).ReadString("Thesaurus", "File", ""), located);
}

}  // namespace
}  // namespace lx
