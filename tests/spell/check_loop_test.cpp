#include <stdexcept>

#include "spell_fixture.h"

namespace lx {
namespace {

using testing::SpellTest;
using testing::TestDialog;

// A form of the application's with a memo and two edits on it.
struct AppForm {
  explicit AppForm(TComponent* owner) : form(new TForm(owner)) {
    form->SetBounds(100, 100, 500, 400);
    memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 300, 150);
    edit1 = new TEdit(form);
    edit1->SetParent(form);
    edit1->SetBounds(10, 200, 200, 20);
    edit2 = new TEdit(form);
    edit2->SetParent(form);
    edit2->SetBounds(10, 230, 200, 20);
    form->Show();
  }
  TForm* form;
  TMemo* memo;
  TEdit* edit1;
  TEdit* edit2;
};

TEST_F(SpellTest, ChangeAllPairsReplaceSilently) {
  spell->AddChangeAll("teh", "the");
  std::vector<std::int32_t> codes;
  TComponent listener(nullptr);
  spell->AddActionListener(&listener, [&](TObject*, std::int32_t action, TUndo* u) {
    if (action == 1) codes.push_back(u->ActionCode);
  });
  std::string text = "teh cat";
  spell->CheckString(text);
  EXPECT_EQ(text, "the cat");
  EXPECT_EQ(spell->WordCount(), 2);
  EXPECT_EQ(codes, std::vector<std::int32_t>{kActionAutoReplace});
  EXPECT_EQ(ws->messages.size(), 1u);  // the end message only: no dialog was needed
}

TEST_F(SpellTest, WhatStopsTheLoop) {
  struct Case {
    const char* text;
    TSpellOptions options;
    std::vector<std::string> stops;  // the words shown, in order
  } cases[] = {
      {"the the cat", {soRepeated}, {"the"}},       {"The the cat", {soRepeated}, {}},
      {"the <b>the cat", {soRepeated, soHTML}, {}}, {"the the cat", {}, {}},
      {"dgo dgo", {soRepeated}, {"dgo", "dgo"}},    {"1999 B52 SNA", {}, {"B52", "SNA"}},
      {"1999 B52 SNA", {soNumbers, soUpcase}, {}},  {"hello cat@hat.att", {soInternet}, {}},
      {"hello cat@hat.att", {}, {"att"}},
  };
  for (const Case& c : cases) {
    spell->SetCurrentOptions(c.options);
    std::vector<std::string> shown;
    spell->OnMisspelledWord = [&](TObject*) {
      shown.push_back(spell->CheckWord());
      ws->post_click(dialog().button(cmdIgnore));
    };
    std::string text = c.text;
    spell->CheckString(text);
    EXPECT_EQ(shown, c.stops) << c.text;
  }
}

TEST_F(SpellTest, EndMessageRules) {
  struct Case {
    TEndMessage rule;
    bool cancel;
    bool shown;
  } cases[] = {
      {emNever, false, false},       {emAlways, true, true},     {emExceptCancel, false, true},
      {emExceptCancel, true, false}, {emNoDialog, false, false}, {emAlways, false, true},
  };
  for (const Case& c : cases) {
    ws->messages.clear();
    spell->EndShowMessage = c.rule;
    std::string text = "cta";
    then_click(c.cancel ? cmdCancel : cmdIgnore);
    spell->CheckString(text);
    EXPECT_EQ(!ws->messages.empty(), c.shown) << int(c.rule) << c.cancel;
  }
  // Nothing to show: with emNoDialog the message comes, and the word count is 0.
  ws->messages.clear();
  spell->EndShowMessage = emNoDialog;
  std::string empty;
  spell->CheckString(empty);
  ASSERT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(ws->messages[0].request.Text, "Spell Check Complete\r\n\r\nWords Checked: 0");
  spell->WordCountVisible = false;
  ws->messages.clear();
  spell->CheckString(empty);
  EXPECT_EQ(ws->messages[0].request.Text, "Spell Check Complete");
}

TEST_F(SpellTest, MemoCheckSkipsQuotedLinesAndChangesTheControl) {
  AppForm app(root.get());
  app.memo->SetText("hello linne\r\n> quoted eror\r\nthat");
  spell->QuoteCharacters = ">";
  spell->SetCurrentOptions(TSpellOptions{soQuoted});
  std::vector<std::string> shown;
  spell->OnMisspelledWord = [&](TObject*) { shown.push_back(spell->CheckWord()); };
  then([this, &app](TestDialog& d) {
    EXPECT_EQ(app.memo->SelText(), "linne");  // the word is selected in the memo
    d.word_edit->SetText("line");
    ws->post_click(d.button(cmdChange));
  });
  spell->CheckCustomMemo(app.memo);
  EXPECT_EQ(app.memo->Text(), "hello line\r\n> quoted eror\r\nthat");
  EXPECT_EQ(shown, std::vector<std::string>{"linne"});
}

// The editor check reaches a memo only through its messages: the word is selected and
// changed there, and a memo closed while the dialog waits ends the check.
TEST_F(SpellTest, ApiEditorCheckWorksThroughTheEditorsMessages) {
  AppForm app(root.get());
  app.memo->SetText("hello linne\r\n> quoted eror\r\nthat");
  spell->SetCurrentOptions(TSpellOptions{soQuoted});
  spell->QuoteCharacters = ">";
  then([this, &app](TestDialog& d) {
    EXPECT_EQ(app.memo->SelText(), "linne");
    d.word_edit->SetText("line");
    ws->post_click(d.button(cmdChange));
  });
  spell->CheckAPIEditor(static_cast<TWinControl*>(app.memo));
  EXPECT_EQ(app.memo->Text(), "hello line\r\n> quoted eror\r\nthat");
  EXPECT_EQ(spell->WordCount(), 3);

  auto* closing = new AppForm(root.get());
  closing->memo->SetText("cta hte");
  then([this, closing](TestDialog&) {
    delete closing->form;
    delete closing;
    EXPECT_EQ(spell->Parser(), nullptr);
  });
  spell->CheckAPIEditor(static_cast<TWinControl*>(closing->memo));
  EXPECT_FALSE(spell->Checking());
  EXPECT_TRUE(spell->CheckCanceled());
}

TEST_F(SpellTest, StartResumesAtTheCaretAfterTheUserLeftTheDialog) {
  AppForm app(root.get());
  app.memo->SetText("cta the dgo that hte");
  then([this, &app](TestDialog& d) {
    EXPECT_EQ(spell->CheckWord(), "cta");
    ws->post_activate(*app.form);  // back to the document
    ws->post([this, &app, &d] {
      EXPECT_TRUE(d.enabled[dcStart]);
      EXPECT_FALSE(d.enabled[dcIgnore]);
      app.memo->SetSelStart(13);  // in "that": the check resumes there, past "dgo"
      ws->post_click(d.button(cmdStart));
    });
  });
  then_click(cmdCancel, "hte");
  spell->CheckCustomMemo(app.memo);
}

TEST_F(SpellTest, ChecksThatDoNotWait) {
  spell->WaitForCompletion = false;
  std::string text = "cta";
  spell->CheckString(text);
  EXPECT_TRUE(spell->Checking());
  std::string other = "hte";
  spell->CheckString(other);  // ignored while the first runs
  EXPECT_EQ(spell->CheckWord(), "cta");
  ws->post_click(dialog().button(cmdCancel));
  ws->process_all();
  EXPECT_FALSE(spell->Checking());
}

// A part that raises (an event handler's exception) leaves the component's settings as
// they were before the sequence, and a later check ends as usual.
TEST_F(SpellTest, ASequenceEndedByAnExceptionGivesBackItsSettings) {
  AppForm app(root.get());
  app.edit1->SetText("cta");
  app.edit2->SetText("hte");
  const TEndMessage end_message = spell->EndShowMessage;
  spell->SequenceAdd(app.edit1);
  spell->SequenceAdd(app.edit2);
  spell->OnMisspelledWord = [](TObject*) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(spell->CheckSequence(), std::runtime_error);
  EXPECT_EQ(spell->EndShowMessage, end_message);
  EXPECT_FALSE(spell->AlwaysActive());
  spell->OnMisspelledWord = nullptr;
  ws->messages.clear();
  std::string text = "cat";
  spell->CheckString(text);
  EXPECT_EQ(ws->messages.size(), 1u);
}

TEST_F(SpellTest, ComponentChecksAndSequences) {
  AppForm app(root.get());
  app.edit1->SetText("cta");
  app.edit2->SetText("hte");
  std::vector<std::string> shown;
  spell->OnMisspelledWord = [&](TObject*) {
    shown.push_back(spell->CheckWord());
    ws->post_click(dialog().button(cmdIgnore));
  };
  spell->CheckComponents(app.form);
  EXPECT_EQ(shown, (std::vector<std::string>{"cta", "hte"}));
  EXPECT_FALSE(spell->AlwaysActive());
  EXPECT_FALSE(spell->DictionariesLoaded());

  // One queued part: nothing happens and it stays queued.
  shown.clear();
  spell->SequenceAdd(app.edit1);
  spell->CheckSequence();
  EXPECT_TRUE(shown.empty());
  // Three parts with a cancel in the second: the third is never checked.
  app.memo->SetText("dgo");
  spell->SequenceAdd(app.edit2);
  spell->SequenceAdd(app.memo);
  ws->messages.clear();
  spell->OnMisspelledWord = [&](TObject*) {
    shown.push_back(spell->CheckWord());
    ws->post_click(dialog().button(shown.size() == 2 ? cmdCancel : cmdIgnore));
  };
  spell->CheckSequence();
  EXPECT_EQ(shown, (std::vector<std::string>{"cta", "hte"}));
  EXPECT_EQ(spell->Dialog(), nullptr);
  EXPECT_TRUE(ws->messages.empty());
  // A later check ends as usual again.
  spell->OnMisspelledWord = nullptr;
  std::string text = "cat";
  spell->CheckString(text);
  EXPECT_EQ(ws->messages.size(), 1u);
}

TEST_F(SpellTest, DialogKeepsClearOfTheWord) {
  AppForm app(root.get());
  app.memo->SetText("cta");
  then([this, &app](TestDialog& d) {
    const TPoint origin = app.memo->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(d.Left(), origin.X);
    EXPECT_EQ(d.Top(), origin.Y + app.memo->Height() + 2);  // just below the control
    ws->post_click(d.button(cmdCancel));
  });
  spell->CheckCustomMemo(app.memo);

  std::string text = "cta";  // no screen position: centred
  then([this](TestDialog& d) {
    EXPECT_EQ(d.Left(), 1024 / 2 - d.Width() / 2);
    EXPECT_EQ(d.Top(), 768 / 2 - d.Height() / 2);
    ws->post_click(d.button(cmdCancel));
  });
  spell->CheckString(text);
}

TEST_F(SpellTest, ACommandDuringBackgroundSuggestionsRunsOnceAfterwards) {
  spell->BackgroundSuggestions = true;
  std::vector<std::string> titles;
  int ignores = 0;
  spell->OnAfterCreate = [&](TObject*, TCustomForm*& f) {
    auto* d = dynamic_cast<TestDialog*>(f);
    d->control->OnBackgroundStart = [this, d](TObject*) { ws->post_click(d->button(cmdIgnore)); };
    d->buttons[dcIgnore]->OnClick = [this, d, &titles, &ignores](TObject*) {
      titles.push_back(d->Caption());
      ++ignores;
      d->control->Ignore();
    };
  };
  std::string text = "cta";
  spell->CheckString(text);
  EXPECT_EQ(ignores, 1);
  EXPECT_EQ(titles, std::vector<std::string>{"Spell Check ..."});  // clicked while generating
  EXPECT_FALSE(spell->Checking());
}

// Each word's command is given while background suggestions are generating; it runs
// once the generation has unwound, so the stack does not grow with the words checked.
TEST_F(SpellTest, ALongCheckWithCommandsDuringBackgroundKeepsItsDepth) {
  constexpr int kWords = 20000;
  constexpr std::ptrdiff_t kMaxDepth = 256 * 1024;  // a few frames, never one per word
  spell->BackgroundSuggestions = true;
  spell->EndShowMessage = emNever;
  std::string text;
  for (int i = 0; i < kWords; ++i) text += "cta ";
  int shown = 0;
  std::ptrdiff_t depth = 0;
  const char* top = nullptr;
  spell->OnAfterCreate = [&](TObject*, TCustomForm*& f) {
    auto* d = dynamic_cast<TestDialog*>(f);
    d->control->OnBackgroundStart = [&, d](TObject*) {
      const char here = 0;
      if (!top) top = &here;
      depth = std::max(depth, top - &here);
      ++shown;
      // Past the bound the check is given up, so that a fault fails here, not by overflow.
      ws->post_click(d->button(depth > kMaxDepth ? cmdCancel : cmdIgnore));
    };
  };
  spell->CheckString(text);
  EXPECT_LE(depth, kMaxDepth);
  EXPECT_EQ(shown, kWords);
  EXPECT_FALSE(spell->Checking());
  EXPECT_FALSE(spell->CheckCanceled());
}

// The application frees the dialog form it supplied while the check waits, or while
// suggestions are generated: the check ends, and the next one runs.
TEST_F(SpellTest, AnApplicationsDialogFreedMeanwhileEndsTheCheck) {
  for (bool during_background : {false, true}) {
    SCOPED_TRACE(during_background ? "during background suggestions" : "while waiting");
    spell->BackgroundSuggestions = during_background;
    int freed = 0, completed = 0;
    spell->OnCreateDialog = [this](TObject*, TCustomForm*& f) { f = new TestDialog(root.get()); };
    spell->OnFreeDialog = [&](TObject*, TCustomForm*& f) {
      ++freed;
      delete f;
      f = nullptr;
    };
    spell->OnCheckComplete = [&](TObject*) { ++completed; };
    spell->OnAfterCreate = [&](TObject*, TCustomForm*& f) {
      auto* d = dynamic_cast<TestDialog*>(f);
      if (during_background) {
        d->control->OnBackgroundStart = [this, d](TObject*) {
          ws->post([d] { delete d; });
          ws->post_click(d->button(cmdIgnore));  // the click of a form that is gone
        };
      }
    };
    Application().HelpFile = "app.hlp";
    std::string text = "cta hte";
    if (!during_background) then([](TestDialog& d) { delete &d; });
    spell->CheckString(text);
    EXPECT_FALSE(spell->Checking());
    EXPECT_TRUE(spell->CheckCanceled());
    EXPECT_EQ(spell->Dialog(), nullptr);
    EXPECT_EQ(spell->Parser(), nullptr);
    EXPECT_EQ(freed, 0);  // nothing left to free
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(text, "cta hte");
    EXPECT_EQ(Application().HelpFile, "app.hlp");

    spell->OnAfterCreate = nullptr;
    then_click(cmdCancel, "cta");
    spell->CheckString(text);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(completed, 2);
  }
}

// The document holding the checked control is closed while the dialog waits (or while
// suggestions are generated): the check ends, and a click in the dialog touches nothing.
TEST_F(SpellTest, ATextControlFreedMeanwhileEndsTheCheck) {
  for (bool during_background : {false, true})
    for (int command : {cmdIgnore, cmdChange}) {
      SCOPED_TRACE(std::string(during_background ? "during background suggestions, " : "while waiting, ") +
                   std::to_string(command));
      spell->BackgroundSuggestions = during_background;
      auto* app = new AppForm(root.get());
      app->memo->SetText("cta hte");
      int completed = 0;
      spell->OnCheckComplete = [&](TObject*) { ++completed; };
      const auto close_document = [this, app, command](TestDialog& d) {
        d.word_edit->SetText("cat");
        delete app->form;
        delete app;
        EXPECT_EQ(spell->Parser(), nullptr);       // nothing touches the text again
        if (!spell->Parser()) d.command(command);  // still on screen until released
      };
      spell->OnAfterCreate = [&](TObject*, TCustomForm*& f) {
        auto* d = dynamic_cast<TestDialog*>(f);
        if (during_background) {
          d->control->OnBackgroundStart = [this, d, close_document](TObject*) {
            ws->post([d, close_document] { close_document(*d); });
          };
        }
      };
      if (!during_background) then(close_document);
      spell->CheckCustomMemo(app->memo);
      EXPECT_FALSE(spell->Checking());
      EXPECT_TRUE(spell->CheckCanceled());
      EXPECT_EQ(spell->Parser(), nullptr);
      EXPECT_EQ(spell->Dialog(), nullptr);
      EXPECT_EQ(completed, 1);
      ws->process_all();  // the released dialog goes
      spell->OnAfterCreate = nullptr;
    }
}

// A word run together from two: the split is offered wherever both halves are words,
// a one-letter first word included.
TEST_F(SpellTest, BackgroundSplitsAWordRunTogether) {
  spell->Load();
  const struct {
    const char* word;
    const char* split;
  } cases[] = {{"alot", "a lot"}, {"ahat", "a hat"}, {"thecat", "the cat"}, {"catat", "cat at"}};
  for (const auto& c : cases) {
    TStringList found;
    spell->Background(c.word, found, true);
    EXPECT_GE(found.IndexOf(c.split), 0) << c.word;
  }
  TStringList found;  // only with the full search
  spell->Background("alot", found, false);
  EXPECT_LT(found.IndexOf("a lot"), 0);
}

TEST_F(SpellTest, SpellPopupMenu) {
  spell->Load();
  std::string word = "Teh";
  ws->answer_popup({"Change All", "The"});
  EXPECT_EQ(spell->SpellPopup(root.get(), TSpellPopupActions{spmChangeAll, spmIgnore, spmDialog}, 5, 6, word),
            spmChangeAll);
  EXPECT_EQ(word, "The");
  EXPECT_EQ(spell->ChangeAllFrom().ToVector(), std::vector<std::string>{"Teh"});
  ASSERT_EQ(ws->popups.size(), 1u);
  const auto& items = ws->popups[0].items;
  EXPECT_FALSE(ws->popups[0].automatic_hotkeys);
  std::vector<std::string> captions;
  for (const auto& i : items) captions.push_back(i.caption);
  ASSERT_GE(captions.size(), 6u);
  // Case-matched suggestions, sorted: Tea, Ten, The, ...
  EXPECT_EQ(captions[0], "Tea");
  EXPECT_NE(std::find(captions.begin(), captions.end(), "The"), captions.end());
  EXPECT_EQ(captions.back(), "Spelling...");
  EXPECT_EQ(spell->MaxSuggestions(), 50);
  EXPECT_EQ(spell->MainDictionaries()[0]->MaxSuggestions, 50);

  std::string none = "qqqqqq";
  ws->dismiss_popup();
  EXPECT_EQ(spell->SpellPopup(root.get(), TSpellPopupActions{}, 0, 0, none), spmCancel);
  captions.clear();
  for (const auto& i : ws->popups[1].items) captions.push_back(i.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"(no suggestions)", "-", "-"}));
  EXPECT_FALSE(ws->popups[1].items[0].enabled);
  EXPECT_THROW(spell->SpellPopup(nullptr, TSpellPopupActions{}, 0, 0, none), EInvalidCast);
}

TEST_F(SpellTest, ListenersAreHeldOnceAndForgottenWhenFreed) {
  std::vector<int> heard;
  auto a = std::make_unique<TComponent>(nullptr);
  spell->AddActionListener(a.get(), [&](TObject*, std::int32_t, TUndo*) { heard.push_back(1); });
  spell->AddActionListener(a.get(), [&](TObject*, std::int32_t, TUndo*) { heard.push_back(2); });
  spell->FireActionEvent(0, nullptr);
  EXPECT_EQ(heard, std::vector<int>{1});
  a.reset();  // a freed listener is not called again
  spell->FireActionEvent(0, nullptr);
  EXPECT_EQ(heard, std::vector<int>{1});
  TComponent never(nullptr);
  spell->RemoveActionListener(&never);
}

}  // namespace
}  // namespace lx
