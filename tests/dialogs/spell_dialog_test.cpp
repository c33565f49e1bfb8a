// The stock spell dialog: its form, the mapping of control indices to its controls, the
// layout pass, and whole checks driven through its own buttons and edit.
#include "lxpack/dialogs/spell_dialog.h"

#include <memory>

#include "host/ui/displays.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/stock_dialogs.h"
#include "tests/spell/spell_fixture.h"

namespace lx {
namespace {

using testing::SpellTest;

// ---- The form ----------------------------------------------------------------------------

TEST(StockSpellDialog, IsBuiltAsDesigned) {
  THeadlessWidgetSet::install();
  TLorvexSpellDialog d(nullptr);
  EXPECT_EQ(d.Caption(), "Spell Check");
  EXPECT_EQ(d.ClientWidth(), 386);
  EXPECT_EQ(d.ClientHeight(), 157);
  EXPECT_EQ(d.Left(), 169);
  EXPECT_EQ(d.Top(), 327);
  EXPECT_EQ(d.BorderStyle(), bsDialog);
  EXPECT_EQ(d.BorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(d.FormStyle(), fsStayOnTop);
  EXPECT_EQ(d.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(d.Font().Height(), -11);

  struct Row {
    TControl* control;
    int left, top, width, height;
    std::string caption;
    std::int32_t help;
    bool enabled;
  };
  const Row rows[] = {
      {d.NotFound, 96, 8, 281, 21, "", 912, true},
      {d.WordEdit, 96, 32, 121, 21, "", 913, true},
      {d.SuggestBox, 96, 56, 121, 97, "", 914, true},
      {d.ChangeAll, 224, 32, 75, 22, "&Change All", 900, false},
      {d.Change, 304, 32, 75, 22, "C&hange", 901, false},
      {d.IgnoreAll, 224, 56, 75, 22, "&Ignore All", 902, false},
      {d.Ignore, 304, 56, 75, 22, "I&gnore", 903, false},
      {d.Add, 224, 80, 75, 22, "&Add", 904, false},
      {d.AutoCorrect, 304, 80, 75, 22, "Au&to-Correct", 905, false},
      {d.Help, 224, 131, 75, 22, "Hel&p", 0, true},
      {d.Suggest, 8, 59, 75, 22, "S&uggest", 906, false},
      {d.Start, 8, 83, 75, 22, "Start", 907, false},
      {d.UndoLast, 8, 107, 75, 22, "Undo &Last", 908, false},
      {d.Options, 8, 131, 75, 22, "&Options", 909, true},
      {d.Cancel, 304, 131, 75, 22, "Cancel", 911, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    EXPECT_EQ(r.control->BoundsRect(), (TRect{r.left, r.top, r.left + r.width, r.top + r.height}));
    EXPECT_EQ(r.control->Caption(), r.caption);
    EXPECT_EQ(r.control->HelpContext, r.help);
    EXPECT_EQ(r.control->Enabled(), r.enabled);
  }
  EXPECT_EQ(d.ErrorLabel->Caption(), "Not Found:");
  EXPECT_EQ(d.ActionLabel->Caption(), "&Replace With:");
  EXPECT_EQ(d.SuggestLabel->Caption(), "&Suggestions:");
  EXPECT_EQ(d.ErrorLabel->FocusControl(), d.NotFound);
  EXPECT_EQ(d.ActionLabel->FocusControl(), d.WordEdit);
  EXPECT_EQ(d.SuggestLabel->FocusControl(), d.SuggestBox);
  EXPECT_TRUE(d.NotFound->ReadOnly());
  EXPECT_EQ(d.SuggestBox->ItemHeight(), 13);
  EXPECT_EQ(d.cancel_button(), d.Cancel);

  const std::vector<TWinControl*> tab_order = {d.ChangeAll,   d.Change,   d.IgnoreAll, d.Ignore,     d.Add,
                                               d.AutoCorrect, d.NotFound, d.WordEdit,  d.SuggestBox, d.Suggest,
                                               d.Start,       d.UndoLast, d.Options,   d.Help,       d.Cancel};
  EXPECT_EQ(d.tab_order_list(), tab_order);

  EXPECT_EQ(d.DC->WordEdit, d.WordEdit);
  EXPECT_EQ(d.DC->Suggestions, d.SuggestBox);
  // The engine finds the dialog control as the first of its kind the form owns.
  EXPECT_EQ(owned_components<TDialogControl>(d), std::vector<TDialogControl*>{d.DC});
}

TEST(StockSpellDialog, RequestsReachTheControlOfTheirIndex) {
  THeadlessWidgetSet::install();
  TLorvexSpellDialog d(nullptr);
  TDialogControl& dc = *d.DC;
  for (int index = 0; index <= 17; ++index) {
    SCOPED_TRACE(index);
    TControl* c = d.control_of(index);
    const std::string text = "text " + std::to_string(index);
    dc.OnSetCaption(&dc, index, text);
    std::string got = "unchanged";
    dc.OnGetCaption(&dc, index, got);
    if (index == dcSuggestBox || index == dcSuggestLabel) {
      EXPECT_EQ(got, "unchanged");
      continue;
    }
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Caption(), text);
    EXPECT_EQ(got, text);
    dc.OnChangeEnabled(&dc, index, false);
    EXPECT_FALSE(c->Enabled());
    dc.OnChangeEnabled(&dc, index, true);
    EXPECT_TRUE(c->Enabled());
    dc.OnChangeVisible(&dc, index, false);
    EXPECT_FALSE(c->Visible());
  }
  EXPECT_EQ(d.SuggestLabel->Caption(), "&Suggestions:");  // index 17 is not applied
  EXPECT_EQ(d.control_of(dcSuggestBox), d.SuggestBox);
  EXPECT_EQ(d.control_of(dcNotFound), d.NotFound);
  EXPECT_EQ(d.control_of(dcWordEdit), d.WordEdit);
  EXPECT_EQ(d.control_of(dcErrorLabel), d.ErrorLabel);
  EXPECT_EQ(d.control_of(dcActionLabel), d.ActionLabel);
  dc.OnChangeEnabled(&dc, -1, false);  // outside the table: ignored
  dc.OnChangeVisible(&dc, 18, false);
}

// ---- The layout pass ---------------------------------------------------------------------

// The dialog's font is 9 pixels high here: characters are 5 pixels wide.
struct LayoutCase {
  const char* name;
  int index;        // the control whose caption is replaced
  int length;       // by this many characters
  int left_width;   // expected width of the left column
  int right_width;  // expected width of both right columns
};

class StockDialogLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StockDialogLayout, WidensTheColumnsWhoseCaptionsDoNotFit) {
  THeadlessWidgetSet::install();
  const LayoutCase& c = GetParam();
  TLorvexSpellDialog d(nullptr);
  d.Font().SetHeight(-9);
  for (int i = 0; i <= dcActionLabel; ++i) d.DC1SetCaption(nullptr, i, "x");
  d.SuggestLabel->SetCaption("x");
  d.DC1SetCaption(nullptr, c.index, std::string(std::size_t(c.length), 'x'));
  const int form_width = d.Width();
  d.DCResize(nullptr);

  const int dl = c.left_width > 75 ? c.left_width - 75 : 0;
  const int dr = c.right_width > 75 ? c.right_width - 75 : 0;
  using Controls = std::vector<TControl*>;
  for (TControl* l : Controls{d.Suggest, d.Start, d.UndoLast, d.Options}) EXPECT_EQ(l->Width(), c.left_width);
  if (dl > 0) {
    for (TControl* l : Controls{d.ErrorLabel, d.ActionLabel, d.SuggestLabel}) EXPECT_EQ(l->Width(), c.left_width);
  }
  EXPECT_EQ(d.NotFound->Left(), 96 + dl);
  EXPECT_EQ(d.WordEdit->Left(), 96 + dl);
  EXPECT_EQ(d.SuggestBox->Left(), 96 + dl);
  for (TControl* b : Controls{d.ChangeAll, d.IgnoreAll, d.Add, d.Help}) {
    EXPECT_EQ(b->Left(), 224 + dl);
    EXPECT_EQ(b->Width(), c.right_width);
  }
  for (TControl* b : Controls{d.Change, d.Ignore, d.AutoCorrect, d.Cancel}) {
    EXPECT_EQ(b->Left(), 304 + dl + dr);
    EXPECT_EQ(b->Width(), c.right_width);
  }
  EXPECT_EQ(d.NotFound->Width(), 281 + 2 * dr);
  EXPECT_EQ(d.Width(), form_width + dl + 2 * dr);
  EXPECT_EQ(d.WordEdit->Width(), 121);  // the middle column keeps its width
}

INSTANTIATE_TEST_SUITE_P(Captions, StockDialogLayout,
                         ::testing::Values(
                             // Captions up to 71 pixels fit: nothing moves.
                             LayoutCase{"Short", dcStart, 1, 75, 75},
                             LayoutCase{"SeventyPixels", dcChangeAll, 14, 75, 75},
                             // A 90-pixel Change All caption: both right columns 94 wide, the second 19 further right.
                             LayoutCase{"ChangeAllOf90", dcChangeAll, 18, 75, 94},
                             // A 100-pixel Replace With label: the left column 104 wide, everything right of it 29 on.
                             LayoutCase{"ReplaceWithOf100", dcActionLabel, 20, 104, 75},
                             // The cancel button needs room for its glyph: 55 + 22 pixels, plus the margin.
                             LayoutCase{"CancelWithGlyph", dcCancel, 11, 75, 81},
                             // A button of the left column: 75 + 4.
                             LayoutCase{"WideOptions", dcOptions, 15, 79, 75}),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                           return std::string(param.param.name);
                         });

// ---- Checks through the stock dialog -----------------------------------------------------

class StockDialogTest : public SpellTest {
 protected:
  void SetUp() override {
    SpellTest::SetUp();
    SpellDialogFactory() = nullptr;  // the fixture's own dialog gives way to the stock one
    RegisterStockDialogs();
  }
  TLorvexSpellDialog& stock() {
    auto* d = dynamic_cast<TLorvexSpellDialog*>(spell->Dialog());
    if (!d) throw std::runtime_error("the stock dialog is not shown");
    return *d;
  }
  void step(const std::function<void(TLorvexSpellDialog&)>& action) {
    ws->on_idle([this, action] { action(stock()); });
  }
};

TEST_F(StockDialogTest, AWholeCheckThroughItsButtonsAndEdit) {
  std::string text = "the cta sat on teh mat teh dgo";
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.Caption(), "Spell Check");
    EXPECT_EQ(d.NotFound->Text(), "cta");
    EXPECT_EQ(d.ErrorLabel->Caption(), "Not Found:");
    EXPECT_EQ(d.ActionLabel->Caption(), "Replace With:");
    EXPECT_EQ(d.SuggestLabel->Caption(), "&Suggestions:");  // keeps its own text
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(d.Change->Enabled());
    EXPECT_FALSE(d.ChangeAll->Enabled());
    EXPECT_TRUE(d.Ignore->Enabled());
    EXPECT_TRUE(d.IgnoreAll->Enabled());
    EXPECT_TRUE(d.Add->Enabled());
    EXPECT_FALSE(d.UndoLast->Enabled());
    EXPECT_FALSE(d.Start->Enabled());
    EXPECT_FALSE(d.Suggest->Enabled());  // suggestions come by themselves
    ASSERT_GT(d.SuggestBox->Count(), 0);
    EXPECT_EQ(d.SuggestBox->Items()[0], "cat");
    EXPECT_EQ(d.ActiveControl(), d.SuggestBox);  // the focus is on the suggestions
    ws->post_text(*d.WordEdit, "cat");
    ws->post_click(*d.Change);
  });
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.NotFound->Text(), "teh");
    EXPECT_TRUE(d.UndoLast->Enabled());
    const int the = d.SuggestBox->Items().IndexOf("the");
    ASSERT_GE(the, 0);
    ws->post_select(*d.SuggestBox, the);  // picking a suggestion fills the edit
    ws->post([this, &d] {
      EXPECT_EQ(d.WordEdit->Text(), "the");
      EXPECT_TRUE(d.ChangeAll->Enabled());
      ws->post_click(*d.ChangeAll);
    });
  });
  // The second "teh" is changed without asking; "dgo" is ignored everywhere.
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.NotFound->Text(), "dgo");
    ws->post_click(*d.IgnoreAll);
  });
  spell->CheckString(text);
  EXPECT_EQ(text, "the cat sat on the mat the dgo");
  EXPECT_EQ(spell->IgnoreAllWords().ToVector(), std::vector<std::string>{"dgo"});
  ASSERT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(ws->messages[0].request.Text.substr(0, 20), "Spell Check Complete");
  EXPECT_EQ(spell->Dialog(), nullptr);
  Application().ProcessMessages();  // the released form goes
}

TEST_F(StockDialogTest, RepeatedWordIsDeletedWithTheChangeButton) {
  std::string text = "the the cat";
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.ErrorLabel->Caption(), "Repeated Word:");
    EXPECT_EQ(d.Change->Caption(), "&Delete");
    EXPECT_TRUE(d.Change->Enabled());
    EXPECT_EQ(d.ActiveControl(), d.Change);
    ws->post_click(*d.Change);
  });
  spell->CheckString(text);
  EXPECT_EQ(text, "the cat");
}

// Enter changes the word to the suggestion picked in the list, or to what was typed in
// the replacement; with the first suggestion picked for the user, Enter alone takes it.
TEST_F(StockDialogTest, EnterInTheListOrTheReplacementChanges) {
  spell->AutoSelectFirst = true;
  std::string text = "cta teh";
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.ActiveControl(), d.SuggestBox);
    EXPECT_EQ(d.WordEdit->Text(), "cat");
    ws->post_key(*d.SuggestBox, VK_RETURN);
  });
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.NotFound->Text(), "teh");
    ws->post_text(*d.WordEdit, "tea");
    ws->post_key(*d.WordEdit, VK_RETURN);
  });
  spell->CheckString(text);
  EXPECT_EQ(text, "cat tea");
}

// Escape presses Cancel; the close box cancels as well.
TEST_F(StockDialogTest, EscapeAndTheCloseBoxCancel) {
  int canceled = 0;
  spell->OnCheckCanceled = [&](TObject*) { ++canceled; };
  std::string text = "cta";
  step([this](TLorvexSpellDialog& d) { ws->post_key(*d.WordEdit, VK_ESCAPE); });
  spell->CheckString(text);
  std::string again = "cta";
  step([this](TLorvexSpellDialog& d) { ws->post_close(d); });
  spell->CheckString(again);
  EXPECT_EQ(canceled, 2);
  EXPECT_TRUE(ws->messages.empty());
}

TEST_F(StockDialogTest, SuggestAndUndoLastButtons) {
  TSpellOptions o = spell->GetCurrentOptions();
  o.Exclude(soAutoSuggest);
  spell->SetCurrentOptions(o);
  std::string text = "cta hte";
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.SuggestBox->Count(), 0);
    EXPECT_EQ(d.ActiveControl(), d.WordEdit);  // no suggestion to start on
    ASSERT_TRUE(d.Suggest->Enabled());
    ws->post_click(*d.Suggest);
    ws->post([this, &d] {
      ASSERT_GT(d.SuggestBox->Count(), 0);
      EXPECT_EQ(d.SuggestBox->Items()[0], "cat");
      ws->post_dbl_select(*d.SuggestBox, 0);  // a double click changes all
    });
  });
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.NotFound->Text(), "hte");
    ws->post_click(*d.UndoLast);
  });
  step([this](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.NotFound->Text(), "cta");
    ws->post_click(*d.Cancel);
  });
  spell->CheckString(text);
  EXPECT_EQ(text, "cta hte");
  EXPECT_EQ(spell->ChangeAllFrom().Count(), 0);
}

TEST_F(StockDialogTest, WithoutHelpTheHelpButtonAndContextsGo) {
  spell->HelpEnabled = false;
  std::string text = "cta";
  step([this](TLorvexSpellDialog& d) {
    EXPECT_FALSE(d.Help->Visible());
    EXPECT_EQ(d.ChangeAll->HelpContext, 0);
    EXPECT_EQ(d.SuggestBox->HelpContext, 0);
    EXPECT_FALSE(d.BorderIcons().Contains(biHelp));
    ws->post_click(*d.Cancel);
  });
  spell->CheckString(text);
}

// A language whose captions are wider than the buttons widens the dialog once.
TEST_F(StockDialogTest, CaptionsOfTheLanguageInUseAreLaidOut) {
  auto module = std::make_unique<TLanguageModule>();
  module->English();
  module->Captions.Put(4, std::string(30, 'x'));
  spell->Languages().Modules.push_back(std::move(module));
  spell->SetFLangIndex(1);
  // 3-pixel characters: every English caption fits, the new one is 90 pixels wide.
  spell->OnAfterCreate = [](TObject*, TCustomForm*& form) { form->Font().SetHeight(-5); };
  std::string text = "cta hte";
  int width = 0;
  step([this, &width](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.ChangeAll->Caption(), std::string(30, 'x'));
    EXPECT_EQ(d.ChangeAll->Width(), 94);
    EXPECT_EQ(d.Change->Left(), 304 + 19);
    EXPECT_EQ(d.NotFound->Width(), 281 + 38);
    width = d.Width();
    ws->post_click(*d.Ignore);
  });
  step([this, &width](TLorvexSpellDialog& d) {
    EXPECT_EQ(d.Width(), width);  // laid out once per dialog
    ws->post_click(*d.Cancel);
  });
  spell->CheckString(text);
}

// Options opens the stock configuration dialog; what it changes holds for the rest of
// the check.
TEST_F(StockDialogTest, OptionsOpensTheConfigurationDialog) {
  std::string text = "SNA tset";
  step([this](TLorvexSpellDialog& d) {
    ws->on_modal([this](TCustomForm& form) {
      auto* config = dynamic_cast<TConfigDialog*>(&form);
      ASSERT_NE(config, nullptr);
      EXPECT_EQ(config->Caption(), "Spell Check Configuration");
      ws->post_select(*config->PageControl, 1);
      TCheckBox* upper = config->OptionsSheet->IgnoreBoxes.at(0);
      EXPECT_EQ(upper->Tag, soUpcase + 1);
      ws->post_click(*upper);
      ws->post_click(*config->OKButton);
    });
    ws->post_click(*d.Options);
  });
  step([this](TLorvexSpellDialog& d) {
    EXPECT_TRUE(spell->GetCurrentOptions().Contains(soUpcase));
    EXPECT_EQ(d.NotFound->Text(), "SNA");  // the word stays shown
    EXPECT_EQ(spell->ConfigDialog(), nullptr);
    // The dialog opened in front did not send the spell dialog to sleep: the word's
    // commands still work and Start is not needed.
    for (TControl* c : {static_cast<TControl*>(d.Ignore), static_cast<TControl*>(d.IgnoreAll),
                        static_cast<TControl*>(d.WordEdit), static_cast<TControl*>(d.SuggestBox)})
      EXPECT_TRUE(c->Enabled());
    EXPECT_FALSE(d.Start->Enabled());
    ws->post_click(*d.Cancel);
  });
  spell->CheckString(text);
}

}  // namespace
}  // namespace lx
