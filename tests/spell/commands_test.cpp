/*
 * Tests of the spell dialog's commands, run through the SpellTest fixture. Each test queues steps
 * with then, then_click or then_change before it starts a check, because CheckString and
 * CheckCustomMemo return only once the check has ended. Each step runs while the check waits for
 * the user, and it acts by posting clicks, selections or closes through the headless widgetset.
 * After the check, the test inspects the text, the component's word lists, the messages shown and
 * the files written.
 */
#include <filesystem>

#include "spell_fixture.h"

namespace lx {
namespace {

using testing::SpellTest;
using testing::TestDialog;

// A changed word is checked again, so it counts twice.
const std::string kEnd4 = "Spell Check Complete\r\n\r\nWords Checked: 4";

TEST_F(SpellTest, ChangeReplacesTheWordAndTheCheckRunsToTheEnd) {
  std::string text = "the cta sat";
  then([this](TestDialog& d) {
    EXPECT_EQ(spell->CheckWord(), "cta");
    EXPECT_EQ(d.Caption(), "Spell Check");
    EXPECT_EQ(d.captions[dcNotFound], "cta");
    EXPECT_EQ(d.captions[dcErrorLabel], "Not Found:");
    EXPECT_FALSE(d.enabled[dcChange]);  // nothing typed or picked yet
    EXPECT_TRUE(d.enabled[dcIgnore]);
    EXPECT_FALSE(d.enabled[dcUndoLast]);
    EXPECT_GT(d.list->Count(), 0);
    EXPECT_EQ(d.list->Items()[0], "cat");
    // Typing a replacement into the word edit is what enables Change, as the next expectation
    // shows.
    d.word_edit->SetText("cat");
    EXPECT_TRUE(d.enabled[dcChange]);
    ws->post_click(d.button(cmdChange));
  });
  spell->CheckString(text);
  EXPECT_EQ(text, "the cat sat");
  EXPECT_FALSE(spell->Checking());
  EXPECT_EQ(message_texts(), std::vector<std::string>{kEnd4});
  // The dialog does not outlive the check that showed it.
  EXPECT_EQ(spell->Dialog(), nullptr);
}

TEST_F(SpellTest, ChangeAllAppliesToLaterOccurrencesWithoutAsking) {
  std::string text = "teh cat teh";
  // One step is enough: the second "teh" is replaced from the change-all list without stopping the
  // check.
  then_change("the", cmdChangeAll);
  spell->CheckString(text);
  EXPECT_EQ(text, "the cat the");
  EXPECT_EQ(spell->ChangeAllFrom().ToVector(), std::vector<std::string>{"teh"});
  EXPECT_EQ(spell->WordCount(), 4);
}

TEST_F(SpellTest, DoubleClickOnASuggestionIsChangeAll) {
  std::string text = "cta cta";
  // Double-selecting the first suggestion, "cat", acts as Change All, so the second "cta" is
  // replaced without a further step.
  then([this](TestDialog& d) { ws->post_dbl_select(*d.list, 0); });
  spell->CheckString(text);
  EXPECT_EQ(text, "cat cat");
  EXPECT_EQ(spell->ChangeAllTo().ToVector(), std::vector<std::string>{"cat"});
}

TEST_F(SpellTest, IgnoreStopsAgainIgnoreAllDoesNot) {
  std::string text = "dgo cat dgo";
  // Ignore passes over only this occurrence, so the second "dgo" stops the check again and needs
  // its own step.
  then_click(cmdIgnore, "dgo");
  then_click(cmdIgnore, "dgo");
  spell->CheckString(text);
  EXPECT_EQ(text, "dgo cat dgo");

  std::string again = "dgo cat dgo";
  // One Ignore All step covers both occurrences, and the word goes into IgnoreAllWords, which
  // Exists consults.
  then_click(cmdIgnoreAll, "dgo");
  spell->CheckString(again);
  EXPECT_EQ(spell->IgnoreAllWords().ToVector(), std::vector<std::string>{"dgo"});
  EXPECT_TRUE(spell->Exists("dgo"));
}

TEST_F(SpellTest, AddAndAutoCorrectGoToTheUserDictionary) {
  std::string text = "dgo cta";
  then([this](TestDialog& d) {
    EXPECT_TRUE(d.enabled[dcAdd]);
    // Add needs no typed word; the word shown goes to the user dictionary as it stands.
    ws->post_click(d.button(cmdAdd));
  });
  then_change("cat", cmdAutoCorrect);
  spell->CheckString(text);
  EXPECT_EQ(text, "dgo cat");
  // Unloading at the end of the check wrote the user dictionary.
  const std::string udt = ReadFileBytes(dir.file("default.udt"));
  // The added word is written under an IGN_ key, and the auto-correct pair is written as the
  // misspelling and its replacement joined by "@@@".
  EXPECT_NE(udt.find("IGN_0=dgo"), std::string::npos) << udt;
  EXPECT_NE(udt.find("AC_0=cta@@@cat"), std::string::npos) << udt;
  std::string r;
  EXPECT_TRUE(spell->AutoCorrectExistsForWord("cta", r));
  EXPECT_EQ(r, "cat");
}

TEST_F(SpellTest, AnAddedWordThatCannotBeSavedIsReportedAndKeptForTheNextSave) {
  WriteFileAtomically(dir.file("file.txt"), "");
  TConfiguration& config = *spell->Configuration();
  config.Users[0]->FileName = dir.file("file.txt/user.udt");  // a file is no directory
  // SynchLists makes the component take up the changed user dictionary path.
  spell->SynchLists();
  std::string text = "dgo";
  then_click(cmdAdd, "dgo");
  spell->CheckString(text);  // the check ends in the Add click, whose save fails
  const std::vector<std::string> shown = message_texts();
  ASSERT_EQ(shown.size(), 2u);  // the end message, then the error
  // The error text names the path that could not be written, followed by the system's reason.
  EXPECT_NE(shown[1].find("file.txt/user.udt\". Not a directory"), std::string::npos) << shown[1];
  EXPECT_FALSE(spell->Checking());  // the check is over all the same  // and the check is over all the same

  // Once the file can be written, the next check's end saves the word after all.
  std::filesystem::remove(dir.file("file.txt"));
  // A directory of the same name makes the path under it writable.
  std::filesystem::create_directory(dir.file("file.txt"));
  std::string again = "cat";
  // No step is queued, since "cat" is a dictionary word; only the end of the check runs, and it
  // saves the word kept from the failed save.
  spell->CheckString(again);
  EXPECT_NE(ReadFileBytes(dir.file("file.txt/user.udt")).find("IGN_0=dgo"), std::string::npos);
}

TEST_F(SpellTest, AComponentFreedWithUnsavedWordsTellsTheApplication) {
  WriteFileAtomically(dir.file("file.txt"), "");
  spell->Configuration()->Users[0]->FileName = dir.file("file.txt/user.udt");
  spell->SynchLists();
  spell->AddToUserDictionary("dgo");  // live spelling adds words outside a check
  // Clearing the messages leaves only those shown while the component is freed.
  ws->messages.clear();
  // Freeing the root frees the component, which tries to save the unsaved word and reports the
  // failure.
  root.reset();
  const std::vector<std::string> shown = message_texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("file.txt/user.udt"), std::string::npos) << shown[0];
}

TEST_F(SpellTest, SuggestFillsTheListWhenSuggestionsAreNotAutomatic) {
  TSpellOptions o = spell->GetCurrentOptions();
  // Without soAutoSuggest the list stays empty until Suggest is clicked.
  o.Exclude(soAutoSuggest);
  spell->SetCurrentOptions(o);
  std::string text = "cta";
  then([this](TestDialog& d) {
    EXPECT_EQ(d.list->Count(), 0);
    EXPECT_TRUE(d.enabled[dcSuggest]);
    ws->post_click(d.button(cmdSuggest));
  });
  then([this](TestDialog& d) {
    EXPECT_EQ(d.list->Items()[0], "cat");
    const int count = d.list->Count();
    ws->post_click(d.button(cmdSuggest));  // a second time adds nothing already listed
    // The posted check runs after the second Suggest click has been handled, so the count it
    // compares is the count after that click.
    ws->post([this, &d, count] {
      EXPECT_EQ(d.list->Count(), count);
      ws->post_click(d.button(cmdCancel));
    });
  });
  spell->CheckString(text);
  // Cancel ends the check without the end message.
  EXPECT_TRUE(spell->CheckCanceled());
}

TEST_F(SpellTest, UndoLastTakesBackTheLastChange) {
  std::string text = "cta hte dog";
  // The first stop changes "cta" to "cat"; at "hte", Undo Last restores "cta" and returns the
  // check to it.
  then_change("cat");
  then([this](TestDialog& d) {
    EXPECT_EQ(spell->CheckWord(), "hte");
    EXPECT_TRUE(d.enabled[dcUndoLast]);
    ws->post_click(d.button(cmdUndoLast));
  });
  then([this](TestDialog&) { EXPECT_EQ(spell->CheckWord(), "cta"); });
  then_click(cmdCancel);
  spell->CheckString(text);
  // The undo leaves the text as it was, and Cancel writes nothing more.
  EXPECT_EQ(text, "cta hte dog");
}

// The user typed before a change while the dialog waited: Undo Last leaves the user's
// text alone, drops the history that no longer matches, and disables itself.
TEST_F(SpellTest, UndoLastNeverWritesOverTextTypedMeanwhile) {
  // The form is owned by the fixture's root, so it is freed with the component in TearDown.
  auto* form = new TForm(root.get());
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 300, 150);
  form->Show();
  memo->SetText("cta cat hte dog");
  then_change("hello");
  then([this, form, memo](TestDialog& d) {
    EXPECT_EQ(spell->CheckWord(), "hte");
    // The check pauses while the document has focus; the typed "the " moves every later word four
    // characters along.
    ws->post_activate(*form);  // back to the document, typing at its start
    ws->post([this, memo, &d] {
      memo->SetSelStart(0);
      memo->ReplaceSelection("the ");
      // Start resumes the check after the user's edit.
      ws->post_click(d.button(cmdStart));
    });
  });
  then_click(cmdUndoLast, "hte");
  then([this](TestDialog& d) {
    EXPECT_TRUE(d.enabled[dcUndoLast]);
    ws->post_click(d.button(cmdUndoLast));
  });
  then([this, memo](TestDialog& d) {
    // Neither the typed "the " nor the change to "hello" is undone, because the history no longer
    // matched the text.
    EXPECT_EQ(memo->Text(), "the hello cat hte dog");
    EXPECT_EQ(spell->CheckWord(), "hte");
    EXPECT_FALSE(d.enabled[dcUndoLast]);
    ws->post_click(d.button(cmdCancel));
  });
  spell->CheckCustomMemo(memo);
  EXPECT_EQ(memo->Text(), "the hello cat hte dog");
}

TEST_F(SpellTest, UndoOfIgnoreAllForgetsTheWord) {
  std::string text = "dgo cta";
  then_click(cmdIgnoreAll, "dgo");
  // The step that clicks Undo Last runs at "cta", the word after the ignored one.
  then_click(cmdUndoLast, "cta");
  then([this](TestDialog&) {
    EXPECT_EQ(spell->CheckWord(), "dgo");
    EXPECT_EQ(spell->IgnoreAllWords().Count(), 0);
    EXPECT_FALSE(spell->Exists("dgo"));
  });
  then_click(cmdCancel);
  spell->CheckString(text);
}

TEST_F(SpellTest, RepeatedWordIsDeletedAndRestored) {
  std::string text = "the the cat";
  then([this](TestDialog& d) {
    // A word equal to the one before it is flagged as repeated even though it is spelled
    // correctly.
    EXPECT_TRUE(spell->RepeatedWord());
    EXPECT_EQ(d.captions[dcErrorLabel], "Repeated Word:");
    // For a repeated word the Change button becomes Delete and is enabled without any typing.
    EXPECT_EQ(d.captions[dcChange], "&Delete");
    EXPECT_TRUE(d.enabled[dcChange]);
    ws->post_click(d.button(cmdChange));
  });
  spell->CheckString(text);
  EXPECT_EQ(text, "the cat");

  std::string again = "the the cat dgo";
  then_click(cmdChange);
  then([this, &again](TestDialog& d) {
    // The string is held by reference, so the step sees the deletion already made while the dialog
    // waits.
    EXPECT_EQ(again, "the cat dgo");
    EXPECT_EQ(spell->CheckWord(), "dgo");
    ws->post_click(d.button(cmdUndoLast));
  });
  then([this, &again](TestDialog& d) {
    // Undo puts the deleted word back and shows the repeat again.
    EXPECT_EQ(again, "the the cat dgo");
    EXPECT_TRUE(spell->RepeatedWord());
    ws->post_click(d.button(cmdCancel));
  });
  spell->CheckString(again);
}

TEST_F(SpellTest, CancelEndsWithoutTheEndMessage) {
  int canceled = 0;
  spell->OnCheckCanceled = [&](TObject*) { ++canceled; };
  std::string text = "cta hte";
  then_click(cmdCancel, "cta");
  spell->CheckString(text);
  // The handler runs once, and "hte" is never reached.
  EXPECT_EQ(canceled, 1);
  EXPECT_TRUE(ws->messages.empty());
  EXPECT_FALSE(spell->Checking());

  std::string closed = "cta";
  then([this](TestDialog& d) { ws->post_close(d); });  // the close box cancels too
  spell->CheckString(closed);
  EXPECT_EQ(canceled, 2);
}

// A language module short of captions fails when the dialog asks for one; no hidden
// dialog is left behind and the check is over, so the next one runs.
TEST_F(SpellTest, ALanguageModuleShortOfCaptionsLeavesNoDialog) {
  // Only the first five captions are kept, so the dialog's request for a later caption fails.
  TStringList& captions = spell->Languages().Modules[0]->Captions;
  while (captions.Count() > 5) captions.Delete(captions.Count() - 1);
  int freed = 0;
  // The handler takes over freeing the dialog and must null the pointer it is given.
  spell->OnFreeDialog = [&](TObject*, TCustomForm*& f) {
    ++freed;
    delete f;
    f = nullptr;
  };
  std::string text = "cta";
  // The list error escapes from CheckString after the dialog and the parser have been released.
  EXPECT_THROW(spell->CheckString(text), EListError);
  EXPECT_EQ(spell->Dialog(), nullptr);
  EXPECT_FALSE(spell->DialogActive());
  EXPECT_EQ(spell->DialogControl(), nullptr);
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(spell->Checking());
  EXPECT_EQ(spell->Parser(), nullptr);

  // English() restores the module's captions, so the next check can show its dialog.
  spell->Languages().Modules[0]->English();
  then_click(cmdCancel, "cta");
  spell->CheckString(text);
  EXPECT_FALSE(spell->Checking());
}

TEST_F(SpellTest, HelpShowsTheDialogTopicOfTheComponentsHelpFile) {
  Application().HelpFile = "app.hlp";
  std::string text = "cta";
  then([this](TestDialog& d) {
    // While the dialog is shown, the application's help file is the component's own.
    EXPECT_EQ(Application().HelpFile, "lxspell.hlp");
    ws->post_click(d.button(cmdHelp));
    ws->post_click(d.button(cmdCancel));
  });
  spell->CheckString(text);
  ASSERT_FALSE(Application().help_requests.empty());
  EXPECT_EQ(Application().help_requests.back().help_file, "lxspell.hlp");
  // The dialog's help topic is context 100 in that file.
  EXPECT_EQ(Application().help_requests.back().context, 100);
  EXPECT_EQ(Application().HelpFile, "app.hlp");  // restored with the dialog's end
}

// A configuration dialog standing in for the stock one: it switches soUpcase on.
class StubConfigDialog : public TConfigDialogBase {
 public:
  StubConfigDialog(TComponent* owner, TConfiguration* config) : TConfigDialogBase(owner), config_(config) {}
  void Setup(TSpellOptions, TStringList*, TStringList*, TStringList*) override {}
  void LanguageChange(const TLanguageModule&) override {}
  // The stub accepts at once, turning soUpcase on in the configuration and marking it modified so
  // the component takes the change up.
  bool Execute() override {
    config_->Options.Include(soUpcase);
    config_->Modified = true;
    return true;
  }
  void SetHelpContexts(std::int32_t, std::int32_t) override {}
  void HideHelpButton() override {}

 private:
  // The stub does not own the configuration it changes.
  TConfiguration* config_;
};

TEST_F(SpellTest, OptionsRunsTheConfigurationDialogAndTellsListeners) {
  // With this factory in place, Options and Setup create the stub instead of the stock dialog.
  ConfigDialogFactory() = [](TComponent* owner, TConfiguration* c) -> TConfigDialogBase* {
    return new StubConfigDialog(owner, c);
  };
  std::vector<int> heard;
  TComponent listener(nullptr);
  // The listener records each action number the component reports.
  spell->AddActionListener(&listener, [&](TObject*, std::int32_t action, TUndo*) { heard.push_back(action); });
  Application().HelpFile = "app.hlp";
  std::string text = "SNA tset";
  then_click(cmdOptions, "SNA");
  then([this](TestDialog& d) {
    EXPECT_TRUE(spell->GetCurrentOptions().Contains(soUpcase));
    // Turning soUpcase on would make "SNA" acceptable, yet the check stays on it until Ignore
    // moves it on.
    EXPECT_EQ(spell->CheckWord(), "SNA");  // the word stays shown
    ws->post_click(d.button(cmdIgnore));
  });
  then_click(cmdCancel, "tset");
  spell->CheckString(text);
  // Exactly one action, numbered 0, reaches the listener during this check.
  EXPECT_EQ(heard, std::vector<int>{0});
  EXPECT_EQ(Application().HelpFile, "app.hlp");  // the application's own file is back
}

TEST_F(SpellTest, ASetupThatFailsStillGivesTheApplicationItsHelpFileBack) {
  ConfigDialogFactory() = [](TComponent* owner, TConfiguration* c) -> TConfigDialogBase* {
    return new StubConfigDialog(owner, c);
  };
  // The handler throws before any configuration dialog is shown.
  spell->OnSetupCreate = [](TObject*, TCustomForm*&) { throw std::runtime_error("refused"); };
  Application().HelpFile = "app.hlp";
  EXPECT_THROW(spell->Setup(), std::runtime_error);
  EXPECT_EQ(Application().HelpFile, "app.hlp");
  // The failed Setup leaves no configuration dialog behind.
  EXPECT_EQ(spell->ConfigDialog(), nullptr);
}

}  // namespace
}  // namespace lx
