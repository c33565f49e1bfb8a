// The configuration dialog, driven headlessly the way a user drives it: its pages and
// their layout, the dictionary lists, the add-words-to choice, the options, and what OK
// and Cancel hand back and write.
#include "lxpack/dialogs/config_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "host/core/string_list.h"
#include "host/ui/displays.h"
#include "host/ui/forms.h"
#include "host/ui/headless_widgetset.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/spell_component.h"

namespace lx {
namespace {

using testing::TempDir;

// The options the dialog shows unless a test passes another set to open() or run(). Tests below
// expect these five to split into four ignore boxes and one general box.
const TSpellOptions kVisible{soUpcase, soNumbers, soHTML, soInternet, soRecheck};

// A dictionary file as far as its title: the 278-byte header.
void write_dct(const std::string& path, const std::string& title) {
  // The header starts as spaces, so every byte the title does not cover reads as padding. The
  // nine-byte file in AnUnreadableMainDictionaryChangesNothing shows that a file shorter than this
  // is rejected.
  std::string header(278, ' ');
  // The title goes in at offset 88 over the spaces, and the rest of its field stays blank. That is
  // why the lists show titles padded to 25 characters, as title() builds them for comparison.
  header.replace(88, title.size(), title);
  WriteFileAtomically(path, header);
}

// Pads text with spaces to 25 characters, the length of a title as the dialog lists it: "Medical"
// (7) gains 18 spaces. Callers keep text to 25 characters or fewer, since the subtraction is
// unsigned.
std::string title(const std::string& text) { return text + std::string(25 - text.size(), ' '); }

// Each test gets a fresh temporary directory holding two dictionary files and a saved
// configuration. It also gets a headless widget set that records file dialogs, messages and help
// requests, and the three word lists the dialog's Setup receives.
class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any form exists, so every form and message box goes through the headless
    // set. The test steers that set with post_* calls and answers it queues in advance.
    ws = &THeadlessWidgetSet::install();
    // English captions are used both by the dialog and by expectations such as capAddWordsToLabel.
    english.English();
    write_dct(dir.file("english.dct"), "English");
    write_dct(dir.file("medical.dct"), "Medical");
    // First use in the directory: both dictionaries listed, English on, default.udt.
    config = std::make_unique<TConfiguration>(cfg(), "lorvex", "english.dct", "default.udt", TSpellOptions{soHTML});
    // Saved so the file exists before every test. The cancel tests compare its text before and
    // after, and OK tests search it for the written options.
    config->Save();
  }
  // Application state a test sets, such as HelpFile, is reset so the next test starts without it.
  void TearDown() override { Application().reset(); }

  std::string cfg() const { return dir.file("LORVEX.CFG"); }
  // Gives an empty string when the file is absent, so before-and-after comparisons still work.
  std::string file_text() const { return FileExists(cfg()) ? ReadFileBytes(cfg()) : ""; }

  // Builds the dialog over the fixture's configuration and hands it the three lists by address. It
  // then applies English captions and two help contexts; HelpShowsTheTopicOfThePageShown shows 101
  // belongs to the dictionaries page and 102 to the options page.
  TConfigDialog& open(TSpellOptions visible = kVisible) {
    // The dialog edits a working copy (working_copy()), and config itself changes only on OK.
    // After any Cancel test, config->Options is still {soHTML}.
    dialog = std::make_unique<TConfigDialog>(nullptr, config.get());
    dialog->Setup(visible, &ignore_all, &change_from, &change_to);
    dialog->LanguageChange(english);
    dialog->SetHelpContexts(101, 102);
    return *dialog;
  }
  // Opens the dialog and runs it with script acting while it waits.
  bool run(const std::function<void(TConfigDialog&)>& script, TSpellOptions visible = kVisible) {
    open(visible);
    ws->on_modal([script](TCustomForm& form) { script(dynamic_cast<TConfigDialog&>(form)); });
    return dialog->Execute();
  }
  // Checks made between the posted inputs.
  void then(const std::function<void()>& check) { ws->post(check); }

  // Declared first so it is destroyed last, after the configuration and dialog that use files
  // inside it.
  TempDir dir;
  THeadlessWidgetSet* ws = nullptr;
  TLanguageModule english;
  std::unique_ptr<TConfiguration> config;
  // Setup keeps these by address, so they must outlive the dialog; member order guarantees that.
  TStringList ignore_all, change_from, change_to;
  // Declared last so it is destroyed first, while the configuration and lists it points to still
  // exist.
  std::unique_ptr<TConfigDialog> dialog;
};

// ---- Building and laying out -------------------------------------------------------------

TEST_F(ConfigDialogTest, FormPagesAndButtonsTakeTheirCaptionsAndWidths) {
  TConfigDialog& d = open();
  EXPECT_EQ(d.Caption(), "Spell Check Configuration");
  EXPECT_EQ(d.Position(), poScreenCenter);
  EXPECT_EQ(d.BorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(d.Height(), 300);
  // "UR&Ls and E-mail Addresses" is 156 pixels: the pages need 113 + 156 + 64.
  EXPECT_EQ(d.OptionsSheet->SuggestedWidth(), 333);
  EXPECT_EQ(d.PageControl->Width(), 333);
  EXPECT_EQ(d.PageControl->Align(), alLeft);
  // The buttons sit 15 pixels right of the 333-pixel pages (348), 75 wide and 25 high, with tops
  // 28 apart (8, 36, 64). The form width below is the pages plus a button plus 28.
  EXPECT_EQ(d.OKButton->BoundsRect(), (TRect{348, 8, 348 + 75, 8 + 25}));
  EXPECT_EQ(d.CancelButton->BoundsRect(), (TRect{348, 36, 348 + 75, 36 + 25}));
  EXPECT_EQ(d.HelpButton->BoundsRect(), (TRect{348, 64, 348 + 75, 64 + 25}));
  EXPECT_EQ(d.Width(), 333 + 75 + 28);
  EXPECT_EQ(d.OKButton->Caption(), "&OK");
  EXPECT_EQ(d.OKButton->Kind(), bkOK);
  EXPECT_EQ(d.OKButton->HelpContext, 816);
  EXPECT_EQ(d.CancelButton->Caption(), "&Cancel");
  EXPECT_EQ(d.CancelButton->HelpContext, 817);
  EXPECT_EQ(d.HelpButton->Caption(), "Hel&p");

  EXPECT_EQ(d.DictSheet->Caption(), "Dictionaries");
  EXPECT_EQ(d.DictSheet->MainGroup->Caption(), " Main Dictionaries: ");
  EXPECT_EQ(d.DictSheet->UserNew->Caption(), "&New");
  EXPECT_EQ(d.DictSheet->AddToLabel->Caption(), english.Captions[capAddWordsToLabel]);
  EXPECT_EQ(d.DictSheet->AddToLabel->FocusControl(), d.DictSheet->AddToCombo);
  TSpellOptionsSheet& o = *d.OptionsSheet;
  EXPECT_EQ(o.Caption(), "Options");
  EXPECT_EQ(o.IgnoreGroup->Caption(), " Ignore: ");
  EXPECT_EQ(o.GeneralGroup->Caption(), " General: ");
  // No suggestion option is in kVisible, so no suggestion group is built. The SuggestionsOnly
  // layout row shows the group appears once one is visible.
  EXPECT_EQ(o.SuggestGroup, nullptr);
  EXPECT_EQ(o.ResetIgnoreAll->Caption(), "Reset Ignore &All");
  ASSERT_EQ(o.IgnoreBoxes.size(), 4u);
  EXPECT_EQ(o.IgnoreBoxes[3]->Caption(), "UR&Ls and E-mail Addresses");
  // Each box's Tag is its option's value plus one.
  EXPECT_EQ(o.IgnoreBoxes[3]->Tag, soInternet + 1);
  EXPECT_EQ(o.IgnoreBoxes[3]->HelpContext, 822);
  ASSERT_EQ(o.GeneralBoxes.size(), 1u);
  EXPECT_EQ(o.GeneralBoxes[0]->Caption(), "Re-check Replaced Words");
  EXPECT_EQ(o.GeneralBoxes[0]->HelpContext, 812);
  // The boxes start from config's options, which are just {soHTML}.
  EXPECT_FALSE(o.IgnoreBoxes[0]->Checked());  // soUpcase is off
  EXPECT_TRUE(o.IgnoreBoxes[2]->Checked());   // soHTML is on

  // Shown, the dictionaries page comes first; the options page lays out its panel.
  EXPECT_TRUE(run([this](TConfigDialog& shown) {
    EXPECT_EQ(shown.PageControl->PageCount(), 2);
    EXPECT_EQ(shown.PageControl->Pages(0), shown.DictSheet);
    EXPECT_EQ(shown.PageControl->ActivePage(), shown.DictSheet);
    // Selecting page 1 shows the options page, and its panel gets a real width only then, so the
    // checks run in a posted step after it.
    ws->post_select(*shown.PageControl, 1);
    then([&shown] {
      TSpellOptionsSheet& options = *shown.OptionsSheet;
      // The ignore group fills the panel less 8 pixels on each side. The reset buttons span
      // group-124 to group-11 (113 wide), and the ignore boxes stop 22 pixels short of them.
      // General boxes have no buttons beside them and run to group-10.
      const int group = options.panel()->Width() - 16;
      EXPECT_EQ(options.IgnoreGroup->Width(), group);
      EXPECT_EQ(options.ResetIgnoreAll->BoundsRect(), (TRect{group - 124, 16, group - 11, 16 + 25}));
      EXPECT_EQ(options.ResetChangeAll->BoundsRect(), (TRect{group - 124, 44, group - 11, 44 + 25}));
      EXPECT_EQ(options.IgnoreBoxes[0]->Width(), group - 113 - 22);
      EXPECT_EQ(options.GeneralBoxes[0]->Width(), group - 10);
    });
    // OK ends the modal loop, so run returns true.
    ws->post_click(*shown.OKButton);
  }));
}

// One row per visible set. Each row gives the expected group heights and tops, with 0 marking a
// group that is not built, plus the sheet's suggested height and the form's height.
struct OptionsLayout {
  const char* name;
  TSpellOptions visible;
  int ignore_height, suggest_top, suggest_height, general_top, general_height;  // 0: no such group
  int suggested_height, form_height;
};

class OptionsPageLayout : public ConfigDialogTest, public ::testing::WithParamInterface<OptionsLayout> {};

// The rows agree with these rules. A group with n boxes is 16n + 24 high, and the ignore group,
// present in every row, is never under 80 (IgnoreOnly: 3 boxes give 72, shown as 80). Groups stack
// 8 apart from top 8, and the suggested height is the last group's bottom plus 8 (Default: 104 +
// 40 + 8 = 152). The form height is 300 or the suggested height plus 55, whichever is larger (All:
// 328 + 55 = 383).
TEST_P(OptionsPageLayout, GroupsStackBelowEachOther) {
  const OptionsLayout& c = GetParam();
  TConfigDialog& d = open(c.visible);
  TSpellOptionsSheet& o = *d.OptionsSheet;
  EXPECT_EQ(o.IgnoreGroup->Top(), 8);
  EXPECT_EQ(o.IgnoreGroup->Height(), c.ignore_height);
  ASSERT_EQ(o.SuggestGroup != nullptr, c.suggest_height > 0);
  ASSERT_EQ(o.GeneralGroup != nullptr, c.general_height > 0);
  if (o.SuggestGroup) {
    EXPECT_EQ(o.SuggestGroup->Top(), c.suggest_top);
    EXPECT_EQ(o.SuggestGroup->Height(), c.suggest_height);
  }
  if (o.GeneralGroup) {
    EXPECT_EQ(o.GeneralGroup->Top(), c.general_top);
    EXPECT_EQ(o.GeneralGroup->Height(), c.general_height);
  }
  for (const auto* boxes : {&o.IgnoreBoxes, &o.SuggestBoxes, &o.GeneralBoxes})
    for (std::size_t i = 0; i < boxes->size(); ++i) {
      EXPECT_EQ((*boxes)[i]->Left(), 8);
      // Inside its group, box i sits at 16(i + 1), so the first is at 16.
      EXPECT_EQ((*boxes)[i]->Top(), 16 * int(i + 1));
    }
  EXPECT_EQ(o.SuggestedHeight(), c.suggested_height);
  EXPECT_EQ(d.Height(), c.form_height);
}

INSTANTIATE_TEST_SUITE_P(
    Visible, OptionsPageLayout,
    ::testing::Values(OptionsLayout{"IgnoreOnly", {soUpcase, soNumbers, soHTML}, 80, 0, 0, 0, 0, 96, 300},
                      OptionsLayout{"Default", kVisible, 88, 0, 0, 104, 40, 152, 300},
                      OptionsLayout{"SuggestionsOnly", {soPrimaryOnly}, 80, 96, 40, 0, 0, 144, 300},
                      OptionsLayout{"All", TSpellOptions::FromBits(0x3FFF), 104, 120, 56, 184, 136, 328, 383}),
    [](const ::testing::TestParamInfo<OptionsLayout>& param) { return std::string(param.param.name); });

// Builds the dictionaries sheet alone inside a plain form, sized to 325 by 245, so its layout can
// be checked against a known panel size.
TEST_F(ConfigDialogTest, DictionariesPageFollowsItsPanel) {
  TForm form(nullptr);
  auto* pages = new TPageControl(&form);
  auto* sheet = new TDictSheet(&form, pages);
  sheet->SetConfig(config.get());
  sheet->LanguageChange(english);
  sheet->SetBounds(0, 0, 325, 245);
  ASSERT_EQ(sheet->panel()->Width(), 325);
  ASSERT_EQ(sheet->panel()->Height(), 245);
  // Buttons of 65 (the widest caption, "&Remove", is 42), the combo right of its label.
  const std::vector<std::pair<TControl*, TRect>> want = {
      {sheet->MainGroup, {8, 8, 317, 113}},   {sheet->MainList, {40, 16, 229, 97}},
      {sheet->MainAdd, {236, 16, 301, 39}},   {sheet->MainRemove, {236, 40, 301, 63}},
      {sheet->MainUp, {8, 16, 31, 39}},       {sheet->MainDown, {8, 40, 31, 63}},
      {sheet->UserGroup, {8, 121, 317, 237}}, {sheet->UserList, {40, 16, 229, 81}},
      {sheet->UserAdd, {236, 16, 301, 39}},   {sheet->UserRemove, {236, 40, 301, 63}},
      {sheet->UserNew, {236, 64, 301, 87}},   {sheet->AddToCombo, {96, 87, 229, 108}},
  };
  // Streaming the caption names the control whose rectangle is wrong.
  for (const auto& [control, rect] : want) EXPECT_EQ(control->BoundsRect(), rect) << control->Caption();
  EXPECT_EQ(sheet->AddToLabel->Top(), 91);

  TLanguageModule wide;
  wide.English();
  wide.Captions.Put(34, std::string(20, 'w'));  // 120 pixels: the combo starts at 8 + 120 + 3
  wide.Captions.Put(33, std::string(12, 'n'));  // 72 pixels: buttons of 76
  // LanguageChange lays the sheet out again. The 76-pixel buttons now start at 225, so the list
  // ends at 218 (width 309 - 76 - 55 = 178), and the combo ends with the list at 218.
  sheet->LanguageChange(wide);
  EXPECT_EQ(sheet->AddToCombo->BoundsRect(), (TRect{131, 87, 218, 108}));
  EXPECT_EQ(sheet->MainAdd->BoundsRect(), (TRect{225, 16, 301, 39}));
  EXPECT_EQ(sheet->MainList->Width(), 309 - 76 - 55);
}

// ---- The add-words-to choice -------------------------------------------------------------

struct AddToCase {
  const char* name;
  // An index into the configuration's Users, not into the combo.
  std::int32_t user_index;
  std::vector<std::string> combo;
  int combo_index;
  std::int32_t expected_index;
};

class AddWordsTo : public ConfigDialogTest, public ::testing::WithParamInterface<AddToCase> {};

// The combo lists only active users whose extension is .udt in any case: A.udt and d.UDT, but not
// the inactive b.udt or c.dic. The user list shows every file name without its directory. Fixing
// an unsuitable UserIndex must not mark the configuration Modified.
TEST_P(AddWordsTo, ComboListsTheActiveUdtDictionaries) {
  const AddToCase& c = GetParam();
  // Starts empty so that only the four users added below are listed.
  TConfiguration edited("", "", "", "", {});
  const std::pair<const char*, bool> users[] = {
      {"/d/A.udt", true}, {"/d/b.udt", false}, {"/d/c.dic", true}, {"/d/d.UDT", true}};
  for (const auto& [name, active] : users) {
    edited.Users.push_back(std::make_unique<TUser>(name));
    edited.Users.back()->Active = active;
  }
  edited.UserIndex = c.user_index;
  TForm form(nullptr);
  // No page control is needed to check the sheet's lists.
  auto* sheet = new TDictSheet(&form, nullptr);
  sheet->SetConfig(&edited);
  EXPECT_EQ(sheet->UserList->Items().ToVector(), (std::vector<std::string>{"A.udt", "b.udt", "c.dic", "d.UDT"}));
  EXPECT_EQ(sheet->AddToCombo->Items().ToVector(), c.combo);
  EXPECT_EQ(sheet->AddToCombo->ItemIndex(), c.combo_index);
  EXPECT_EQ(edited.UserIndex, c.expected_index);
  EXPECT_FALSE(edited.Modified);
}

INSTANTIATE_TEST_SUITE_P(UserIndex, AddWordsTo,
                         ::testing::Values(AddToCase{"Listed", 3, {"A.udt", "d.UDT"}, 1, 3},
                                           // An inactive or ".dic" receiver gives way to the first listed one.
                                           AddToCase{"Inactive", 1, {"A.udt", "d.UDT"}, 0, 0},
                                           AddToCase{"DicNeverReceives", 2, {"A.udt", "d.UDT"}, 0, 0},
                                           // None chosen yet: the combo shows the first, nothing receives.
                                           AddToCase{"None", -1, {"A.udt", "d.UDT"}, 0, -1},
                                           AddToCase{"OutOfRange", 7, {"A.udt", "d.UDT"}, 0, -1}),
                         [](const ::testing::TestParamInfo<AddToCase>& param) {
                           return std::string(param.param.name);
                         });

// ---- Editing the dictionary lists --------------------------------------------------------

TEST_F(ConfigDialogTest, MainDictionariesAreAddedSwitchedMovedAndRemoved) {
  write_dct(dir.file("legal.dct"), "Legal");
  // Queues the answer the next file dialog gets, here Legal's path.
  ws->answer_file(dir.file("legal.dct"));
  EXPECT_TRUE(run([this](TConfigDialog& d) {
    TDictSheet& s = *d.DictSheet;
    TListBox& list = *s.MainList;
    ws->post_click(*s.MainAdd);
    then([&] {
      const auto& request = ws->file_dialogs.back().request;
      EXPECT_FALSE(request.Save);
      EXPECT_EQ(request.Title, "Open Main Dictionary");
      EXPECT_EQ(request.Filter, "Dictionary Files|*.dct");
      EXPECT_EQ(request.DefaultExt, "dct");
      EXPECT_TRUE(request.Options.Contains(ofFileMustExist));
      EXPECT_EQ(list.Items().ToVector(),
                (std::vector<std::string>{title("English"), title("Medical"), title("Legal")}));
      EXPECT_EQ(list.ItemIndex(), 2);
      EXPECT_FALSE(d.working_copy()->Mains[2]->Active);  // not the only one: it starts off
    });
    // Rows are 14 pixels high, so y = 31 falls in the third row. x = 5 lies inside the indicator
    // column, which is painted at 5 to 10.
    ws->post_mouse_click(list, 5, 14 * 2 + 3);  // the indicator of Legal
    then([&] { EXPECT_TRUE(d.working_copy()->Mains[2]->Active); });
    ws->post_mouse_click(list, 40, 3);  // right of the indicator: English is only selected
    then([&] {
      EXPECT_EQ(list.ItemIndex(), 0);
      EXPECT_TRUE(d.working_copy()->Mains[0]->Active);
    });
    // English moves from row 0 to row 1, and the selection goes with it.
    ws->post_click(*s.MainDown);
    then([&] {
      EXPECT_EQ(d.working_copy()->Mains[1]->Title, title("English"));
      EXPECT_EQ(list.Items()[1], title("English"));
      EXPECT_EQ(list.ItemIndex(), 1);
    });
    // The first Up brings English back to row 0, and the second finds it at the top.
    ws->post_click(*s.MainUp);
    ws->post_click(*s.MainUp);  // at the top already: nothing moves
    // The keyboard does the same: Space switches the selected one, Ctrl+arrows move it.
    ws->post_key(list, VK_SPACE);
    then([&] { EXPECT_FALSE(d.working_copy()->Mains[0]->Active); });
    // The second Space switches English on again before Ctrl+Down moves it to row 1.
    ws->post_key(list, VK_SPACE);
    ws->post_key(list, VK_DOWN, {ssCtrl});
    then([&] {
      EXPECT_TRUE(d.working_copy()->Mains[1]->Active);
      EXPECT_EQ(d.working_copy()->Mains[1]->Title, title("English"));
      EXPECT_EQ(list.ItemIndex(), 1);
    });
    // Ctrl+Up returns English to row 0. Selecting row 1 then makes Medical the one Remove takes,
    // and the selection stays at 1, now Legal.
    ws->post_key(list, VK_UP, {ssCtrl});
    ws->post_select(list, 1);
    ws->post_click(*s.MainRemove);  // Medical goes
    then([&] {
      EXPECT_EQ(list.Items().ToVector(), (std::vector<std::string>{title("English"), title("Legal")}));
      EXPECT_EQ(list.ItemIndex(), 1);
    });
    ws->post_click(*d.OKButton);
  }));
  // Only OK copies the working list back: English and Legal remain, and Legal is still on from its
  // indicator click.
  ASSERT_EQ(config->Mains.size(), 2u);
  EXPECT_EQ(config->Mains[0]->FileName, dir.file("english.dct"));
  EXPECT_EQ(config->Mains[1]->FileName, dir.file("legal.dct"));
  EXPECT_TRUE(config->Mains[1]->Active);
  // The saved file already holds Legal's path, so OK wrote it without waiting for the dialog to be
  // freed.
  EXPECT_NE(file_text().find("U_MU_DCT_1=T" + dir.file("legal.dct")), std::string::npos) << file_text();
}

TEST_F(ConfigDialogTest, TheFirstMainDictionaryAddedIsSwitchedOn) {
  // Cleared before the dialog opens, so the working copy it makes starts with no main
  // dictionaries.
  config->Mains.clear();
  EXPECT_TRUE(run([this](TConfigDialog& d) {
    // Answers can be queued inside the script, because the file dialog opens only when the posted
    // click is handled.
    ws->answer_file(dir.file("medical.dct"));
    ws->post_click(*d.DictSheet->MainAdd);
    ws->post_click(*d.OKButton);
  }));
  ASSERT_EQ(config->Mains.size(), 1u);
  EXPECT_TRUE(config->Mains[0]->Active);
  EXPECT_EQ(config->Mains[0]->Title, title("Medical"));
}

TEST_F(ConfigDialogTest, AMissingMainDictionaryIsNotSwitchedOn) {
  // Medical stays listed in the configuration, but its file is gone.
  std::remove(dir.file("medical.dct").c_str());
  EXPECT_FALSE(run([this](TConfigDialog& d) {
    // A click on Medical's indicator (second row, x = 4) finds the file missing, shows the path
    // with an information message, and leaves the entry off.
    ws->post_mouse_click(*d.DictSheet->MainList, 4, 14 + 3);
    then([&] {
      ASSERT_EQ(ws->messages.size(), 1u);
      EXPECT_EQ(ws->messages[0].request.Text,
                dir.file("medical.dct") +
                    "\r\n\r\nThis dictionary file could not be\r\nlocated.  It needs to be moved\r\nto the specified "
                    "directory or\r\nthis entry should be removed.");
      EXPECT_EQ(ws->messages[0].request.Type, mtInformation);
      EXPECT_FALSE(d.working_copy()->Mains[1]->Active);
      EXPECT_FALSE(d.working_copy()->Modified);
    });
    // Since the working copy was not modified, Cancel closes without a confirmation question, and
    // the message count stays at 1.
    ws->post_click(*d.CancelButton);  // nothing changed: no question
  }));
  EXPECT_EQ(ws->messages.size(), 1u);
}

TEST_F(ConfigDialogTest, AnUnreadableMainDictionaryChangesNothing) {
  // Nine bytes cannot hold a dictionary header, so reading its title fails.
  WriteFileAtomically(dir.file("short.dct"), "too short");
  EXPECT_FALSE(run([this](TConfigDialog& d) {
    ws->answer_file(dir.file("short.dct"));
    ws->post_click(*d.DictSheet->MainAdd);
    then([&] {
      ASSERT_EQ(ws->messages.size(), 1u);  // the platform's error, shown by the message loop
      EXPECT_EQ(ws->messages[0].request.Type, mtError);
      // The failed add leaves the list at two entries and the working copy unmodified.
      EXPECT_EQ(d.DictSheet->MainList->Count(), 2);
      EXPECT_FALSE(d.working_copy()->Modified);
    });
    ws->post_click(*d.CancelButton);
  }));
}

TEST_F(ConfigDialogTest, UserDictionariesAndWhereAddedWordsGo) {
  // Empty files are enough, since user dictionaries are only listed here, not read.
  WriteFileAtomically(dir.file("Names.UDT"), "");
  WriteFileAtomically(dir.file("words.dic"), "");
  EXPECT_TRUE(run([this](TConfigDialog& d) {
    TDictSheet& s = *d.DictSheet;
    TConfiguration& w = *d.working_copy();
    ws->answer_file(dir.file("Names.UDT"));
    ws->post_click(*s.UserAdd);
    ws->answer_file(dir.file("words.dic"));
    ws->post_click(*s.UserAdd);
    then([&] {
      const auto& request = ws->file_dialogs.back().request;
      EXPECT_EQ(request.Title, "Open User Dictionary");
      EXPECT_EQ(request.Filter, "User Dictionaries|*.udt;*.dic");
      EXPECT_EQ(request.DefaultExt, "udt");
      EXPECT_EQ(s.UserList->Items().ToVector(), (std::vector<std::string>{"default.udt", "names.udt", "words.dic"}));
      // An added user dictionary starts off, so the combo still lists only default.udt.
      EXPECT_FALSE(w.Users[1]->Active);
      EXPECT_EQ(s.AddToCombo->Items().ToVector(), std::vector<std::string>{"default.udt"});
    });
    // Switched on, names.udt can receive words; words.dic never can.
    ws->post_mouse_click(*s.UserList, 5, 14 + 3);
    ws->post_mouse_click(*s.UserList, 5, 28 + 3);
    then([&] {
      EXPECT_EQ(s.AddToCombo->Items().ToVector(), (std::vector<std::string>{"default.udt", "Names.UDT"}));
      EXPECT_EQ(w.UserIndex, 0);
    });
    // Choosing the combo's second entry makes Names.UDT, at Users index 1, the receiver.
    ws->post_select(*s.AddToCombo, 1);
    then([&] { EXPECT_EQ(w.UserIndex, 1); });
    // Moving the receiver keeps it the receiver.
    ws->post_select(*s.UserList, 1);
    // Names.UDT moves to index 0, and UserIndex follows it there instead of staying at 1.
    ws->post_click(*s.UserUp);
    then([&] {
      EXPECT_EQ(w.Users[0]->FileName, dir.file("Names.UDT"));
      EXPECT_EQ(w.UserIndex, 0);
      EXPECT_EQ(s.AddToCombo->Text(), "Names.UDT");
    });
    // A new dictionary is listed, off, and no file is made for it yet.
    ws->answer_file(dir.file("fresh"));
    ws->post_click(*s.UserNew);
    then([&] {
      const auto& request = ws->file_dialogs.back().request;
      EXPECT_TRUE(request.Save);
      EXPECT_EQ(request.Title, "New User Dictionary");
      EXPECT_EQ(request.Filter, "User Dictionary File|*.udt");
      EXPECT_EQ(request.InitialDir, dir.path());
      EXPECT_TRUE(request.Options.Contains(ofOverwritePrompt));
      ASSERT_EQ(w.Users.size(), 4u);
      EXPECT_EQ(w.Users[3]->FileName, dir.file("fresh.udt"));
      EXPECT_FALSE(w.Users[3]->Active);
      EXPECT_EQ(s.UserList->ItemIndex(), 3);
      EXPECT_FALSE(FileExists(dir.file("fresh.udt")));
    });
    // Removing the receiver hands the part to the first remaining one.
    ws->post_select(*s.UserList, 0);
    ws->post_click(*s.UserRemove);
    then([&] {
      EXPECT_EQ(s.UserList->Items().ToVector(), (std::vector<std::string>{"default.udt", "words.dic", "fresh.udt"}));
      EXPECT_EQ(s.UserList->ItemIndex(), 0);
      EXPECT_EQ(s.AddToCombo->Items().ToVector(), std::vector<std::string>{"default.udt"});
      EXPECT_EQ(w.UserIndex, 0);
    });
    // Row 0 is still selected, so default.udt goes. With words.dic unable to receive and fresh.udt
    // off, the combo empties and UserIndex becomes -1.
    ws->post_click(*s.UserRemove);
    then([&] {
      EXPECT_EQ(s.AddToCombo->Items().Count(), 0);
      EXPECT_EQ(w.UserIndex, -1);
    });
    ws->post_click(*d.OKButton);
  }));
  // OK copies back the two users left and the -1 receiver.
  ASSERT_EQ(config->Users.size(), 2u);
  EXPECT_EQ(config->UserIndex, -1);
}

// Each item: its rectangle filled, a sunken frame, the indicator inside it, the text.
TEST_F(ConfigDialogTest, IndicatorColumnShowsEachDictionarysState) {
  // Collects the fill and text operations of one paint and counts frame lines by pen colour: dark
  // shadow against any other.
  struct Painted {
    std::vector<TCanvasOp> fills, texts;
    int shadow = 0, light = 0;
  };
  const auto paint = [](TListBox& list) {
    list.Repaint();
    Painted p;
    for (const TCanvasOp& op : list.Canvas().Operations()) {
      if (op.Kind == TCanvasOpKind::FillRect) p.fills.push_back(op);
      if (op.Kind == TCanvasOpKind::TextOut) p.texts.push_back(op);
      // Each line counts as shadow or as light according to its pen colour.
      if (op.Kind == TCanvasOpKind::Line) ++(op.PenColor == cl3DDkShadow ? p.shadow : p.light);
    }
    return p;
  };
  EXPECT_FALSE(run([&](TConfigDialog& d) {
    TListBox& list = *d.DictSheet->MainList;
    list.SetItemIndex(0);  // English, on and selected; Medical off
    Painted p = paint(list);
    // Two fills per item: the row first, then its indicator. So fills[1] is English's indicator
    // and fills[3] is Medical's.
    ASSERT_EQ(p.fills.size(), 4u);
    EXPECT_EQ(p.fills[0].Rect, (TRect{0, 0, list.ClientWidth(), 14}));
    // The selected row is filled with the highlight colour, and its lit indicator uses the
    // highlight text colour.
    EXPECT_EQ(p.fills[0].BrushColor, clHighlight);
    EXPECT_EQ(p.fills[1].Rect, (TRect{5, 4, 10, 11}));
    EXPECT_EQ(p.fills[1].BrushColor, clHighlightText);
    EXPECT_EQ(p.fills[3].Rect, (TRect{5, 18, 10, 25}));
    EXPECT_EQ(p.fills[3].BrushColor, list.Color());  // off: the indicator looks empty
    EXPECT_EQ(p.shadow, 8);                          // two frames of two pixels, two lines each
    EXPECT_EQ(p.light, 8);
    ASSERT_EQ(p.texts.size(), 2u);
    // Text starts at x = 15, right of the indicator, and at y = 14, the top of the second row.
    EXPECT_EQ(p.texts[1].Point, (TPoint{15, 14}));
    EXPECT_EQ(p.texts[1].Text, title("Medical"));

    // Set straight on the working copy, outside the dialog's handlers, so the next paint shows
    // both indicators lit and no row selected.
    d.working_copy()->Mains[1]->Active = true;
    list.SetItemIndex(-1);
    p = paint(list);
    ASSERT_EQ(p.fills.size(), 4u);
    // With nothing selected, a lit indicator is filled with clBtnText.
    EXPECT_EQ(p.fills[1].BrushColor, clBtnText);
    EXPECT_EQ(p.fills[3].BrushColor, clBtnText);
    ws->post_click(*d.CancelButton);
  }));
}

// ---- Options, OK and Cancel --------------------------------------------------------------

TEST_F(ConfigDialogTest, OkHandsTheOptionsBackAndWritesThemAtOnce) {
  EXPECT_TRUE(run([this](TConfigDialog& d) {
    ws->post_select(*d.PageControl, 1);
    // The two clicks switch UPPERCASE on and HTML off, leaving exactly {soUpcase}.
    ws->post_click(*d.OptionsSheet->IgnoreBoxes[0]);  // Words in UPPERCASE
    ws->post_click(*d.OptionsSheet->IgnoreBoxes[2]);  // HTML tags
    then([&] { EXPECT_EQ(d.working_copy()->Options, TSpellOptions{soUpcase}); });
    // Enter on a check box triggers the OK button.
    ws->post_key(*d.OptionsSheet->IgnoreBoxes[2], VK_RETURN);  // Enter presses OK
  }));
  EXPECT_EQ(config->Options, TSpellOptions{soUpcase});
  // Saving on OK clears Modified.
  EXPECT_FALSE(config->Modified);
  const std::string written = file_text();
  EXPECT_NE(written.find("soUpcase=1"), std::string::npos);
  EXPECT_NE(written.find("soHTML=0"), std::string::npos);
  // Freeing the dialog writes nothing further, so the file text is unchanged.
  dialog.reset();
  EXPECT_EQ(file_text(), written);  // nothing further when freed
  EXPECT_TRUE(ws->messages.empty());
}

// A configuration file that cannot be written: the user is told on OK, and the
// settings stay in force (and unsaved) for the session.
TEST_F(ConfigDialogTest, OkWithAConfigurationThatCannotBeWrittenSaysSo) {
  // The file sits in a directory that does not exist, so saving it fails.
  config = std::make_unique<TConfiguration>(dir.file("gone/LORVEX.CFG"), "lorvex", "english.dct", "default.udt",
                                            TSpellOptions{soHTML});
  EXPECT_TRUE(run([this](TConfigDialog& d) {
    ws->post_select(*d.PageControl, 1);
    ws->post_click(*d.OptionsSheet->IgnoreBoxes[0]);  // Words in UPPERCASE
    ws->post_click(*d.OKButton);
  }));
  ASSERT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(ws->messages[0].request.Type, mtError);
  EXPECT_NE(ws->messages[0].request.Text.find("gone"), std::string::npos) << ws->messages[0].request.Text;
  // The edited options are applied anyway, and Modified stays true because the save failed.
  EXPECT_EQ(config->Options, (TSpellOptions{soUpcase, soHTML}));
  EXPECT_TRUE(config->Modified);
  dialog.reset();
  EXPECT_EQ(ws->messages.size(), 1u);  // told once, not again when the dialog goes
  config->Modified = false;            // the fixture's copy is not saved again on the way out
}

// One way of closing the dialog, posted through the headless set.
struct CancelCase {
  const char* name;
  std::function<void(THeadlessWidgetSet&, TConfigDialog&)> close;
};

class CancelWritesNothing : public ConfigDialogTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWritesNothing, AfterTheQuestion) {
  // Taken before the dialog opens, so any write by the dialog would show as a difference.
  const std::string before = file_text();
  EXPECT_FALSE(run([this](TConfigDialog& d) {
    ws->post_select(*d.PageControl, 1);
    // Toggling the numbers box gives the working copy a change, so closing has to ask first.
    ws->post_click(*d.OptionsSheet->IgnoreBoxes[1]);
    // Queued before the close is posted, so the confirmation box finds its answer waiting.
    ws->answer_message(mrNo);  // "No" keeps the dialog open
    GetParam().close(*ws, d);
    then([&] {
      ASSERT_EQ(ws->messages.size(), 1u);
      EXPECT_EQ(ws->messages[0].request.Text, "Exit without saving configuration?");
      EXPECT_EQ(ws->messages[0].request.Type, mtConfirmation);
      EXPECT_EQ(ws->messages[0].request.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
      EXPECT_TRUE(d.Visible());
    });
    // Yes lets the same close go through, so Execute returns false after two questions.
    ws->answer_message(mrYes);
    GetParam().close(*ws, d);
  }));
  EXPECT_EQ(ws->messages.size(), 2u);
  EXPECT_EQ(config->Options, TSpellOptions{soHTML});
  // The dialog is freed before the file is read, so a write on destruction would also be caught.
  dialog.reset();
  EXPECT_EQ(file_text(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Closing, CancelWritesNothing,
    ::testing::Values(
        CancelCase{"CancelButton", [](THeadlessWidgetSet& ws, TConfigDialog& d) { ws.post_click(*d.CancelButton); }},
        CancelCase{"CloseBox", [](THeadlessWidgetSet& ws, TConfigDialog& d) { ws.post_close(d); }},
        CancelCase{"Escape", [](THeadlessWidgetSet& ws, TConfigDialog& d) { ws.post_key(*d.PageControl, VK_ESCAPE); }}),
    [](const ::testing::TestParamInfo<CancelCase>& param) { return std::string(param.param.name); });

TEST_F(ConfigDialogTest, HelpShowsTheTopicOfThePageShown) {
  // Setting a help file lets the Help button send requests, which Application records.
  Application().HelpFile = "app.hlp";
  EXPECT_FALSE(run([this](TConfigDialog& d) {
    // The first Help press is on the dictionaries page and the second on the options page, so the
    // contexts come out as 101 and then 102.
    ws->post_click(*d.HelpButton);
    ws->post_select(*d.PageControl, 1);
    ws->post_click(*d.HelpButton);
    ws->post_click(*d.CancelButton);
  }));
  ASSERT_EQ(Application().help_requests.size(), 2u);
  EXPECT_EQ(Application().help_requests[0].context, 101);
  EXPECT_EQ(Application().help_requests[1].context, 102);
}

// ---- Through the spell component ---------------------------------------------------------

class SpellSetupTest : public ConfigDialogTest {
 protected:
  // The component is started with its executable placed in the test directory. One ignore-all word
  // and one change-all pair give both reset buttons something to clear.
  void SetUp() override {
    ConfigDialogTest::SetUp();
    Application().set_exe_name(dir.file("app"));
    spell = std::make_unique<TLorvexSpell>(nullptr);
    spell->Initialize();
    spell->AddIgnoreAll("zorp");
    spell->AddChangeAll("teh", "the");
  }
  void TearDown() override {
    // The component goes before the fixture resets Application.
    spell.reset();
    ConfigDialogTest::TearDown();
  }
  // Runs Setup with the options page shown and script acting on it.
  void setup(const std::function<void(TConfigDialog&)>& script) {
    // Each call replaces the modal handler. It shows the options page before the script runs, and
    // spell->Setup then opens the dialog modally.
    ws->on_modal([this, script](TCustomForm& form) {
      auto& d = dynamic_cast<TConfigDialog&>(form);
      ws->post_select(*d.PageControl, 1);
      script(d);
    });
    spell->Setup();
  }
  std::unique_ptr<TLorvexSpell> spell;
};

TEST_F(SpellSetupTest, ResetButtonsEmptyTheListsOnOkOnly) {
  setup([this](TConfigDialog& d) {
    EXPECT_TRUE(d.OptionsSheet->ResetIgnoreAll->Enabled());
    EXPECT_TRUE(d.OptionsSheet->ResetChangeAll->Enabled());
    // A reset is only pending while the dialog is open. Cancel asks the question, Yes closes, and
    // the change-all list keeps teh → the.
    ws->post_click(*d.OptionsSheet->ResetChangeAll);
    ws->answer_message(mrYes);  // a pending reset counts as a change
    ws->post_click(*d.CancelButton);
  });
  EXPECT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(spell->ChangeAllFrom().ToVector(), std::vector<std::string>{"teh"});
  EXPECT_EQ(spell->ReplaceWith("teh"), "the");

  setup([this](TConfigDialog& d) {
    ws->post_click(*d.OptionsSheet->ResetIgnoreAll);
    // The button disables itself at once, before OK applies the reset.
    then([&] { EXPECT_FALSE(d.OptionsSheet->ResetIgnoreAll->Enabled()); });
    ws->post_click(*d.OKButton);
  });
  // OK empties the ignore-all list, and the component no longer knows "zorp". The change-all pair
  // is untouched.
  EXPECT_EQ(spell->IgnoreAllWords().Count(), 0);
  EXPECT_FALSE(spell->Exists("zorp"));  // the tries follow the lists
  EXPECT_EQ(spell->ChangeAllFrom().Count(), 1);

  setup([this](TConfigDialog& d) {
    // With the ignore-all list empty, the button opens disabled.
    EXPECT_FALSE(d.OptionsSheet->ResetIgnoreAll->Enabled());  // nothing left to reset
    ws->post_click(*d.OptionsSheet->ResetChangeAll);
    ws->post_click(*d.OKButton);
  });
  // Both change-all lists empty together, and "teh" no longer has a replacement.
  EXPECT_EQ(spell->ChangeAllFrom().Count(), 0);
  EXPECT_EQ(spell->ChangeAllTo().Count(), 0);
  EXPECT_EQ(spell->ReplaceWith("teh"), "");
}

TEST_F(SpellSetupTest, SetupSwitchesADictionaryOnForTheComponent) {
  // The component starts with one main dictionary; Medical is listed but off.
  EXPECT_EQ(spell->MainDictionaries().size(), 1u);
  ws->on_modal([this](TCustomForm& form) {
    auto& d = dynamic_cast<TConfigDialog&>(form);
    EXPECT_EQ(d.Caption(), "Spell Check Configuration");
    // The indicator click switches on Medical, the second row. After OK the component has two main
    // dictionaries, and its configuration shows Medical active.
    ws->post_mouse_click(*d.DictSheet->MainList, 5, 14 + 3);
    ws->post_click(*d.OKButton);
  });
  spell->Setup();
  EXPECT_EQ(spell->MainDictionaries().size(), 2u);
  EXPECT_TRUE(spell->Configuration()->Mains[1]->Active);
}

TEST_F(SpellSetupTest, WithoutHelpTheHelpButtonAndContextsGo) {
  // Without help, the dialog hides its Help button and sets the controls' help contexts to 0.
  spell->HelpEnabled = false;
  ws->on_modal([this](TCustomForm& form) {
    auto& d = dynamic_cast<TConfigDialog&>(form);
    EXPECT_FALSE(d.HelpButton->Visible());
    EXPECT_EQ(d.OKButton->HelpContext, 0);
    EXPECT_EQ(d.DictSheet->MainList->HelpContext, 0);
    EXPECT_EQ(d.OptionsSheet->IgnoreBoxes[0]->HelpContext, 0);
    ws->post_click(*d.CancelButton);
  });
  spell->Setup();
}

}  // namespace
}  // namespace lx
