/*
 * Tests how the headless widgetset answers message boxes, file dialogs and popup menus from
 * answers queued before the call, and records each request so tests can inspect it afterwards.
 * Timers run on a clock that only moves when the test advances it or fires a timer directly. Help
 * requests, screen metrics and font unit conversion are checked against the same widgetset.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lx {
namespace {

using testing::UiTest;
using V = std::vector<std::string>;

TEST_F(UiTest, MessageBoxesTakeScriptedAnswersOrTheirFirstButton) {
  // The queued answer is used by the next box only; later unscripted boxes take the first button
  // in the order shown.
  ws.answer_message(mrNo);
  EXPECT_EQ(MessageDlg("Edit configuration?", mtInformation, {mbYes, mbNo}), mrNo);
  EXPECT_EQ(MessageDlg("Could not locate Dialog Control.", mtError, {mbOK}), mrOk);
  EXPECT_EQ(MessageDlg("Sure?", mtConfirmation, {mbNo, mbYes}), mrYes);  // shown first: Yes
  // ShowMessage uses the application title set by the fixture, "Demo", as its caption and mtCustom
  // as its type.
  ShowMessage("Plain");
  ASSERT_EQ(ws.messages.size(), 4u);
  const auto& first = ws.messages[0];
  EXPECT_EQ(first.request.Text, "Edit configuration?");
  EXPECT_EQ(first.request.Caption, "Information");
  EXPECT_EQ(first.request.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(first.result, mrNo);
  EXPECT_EQ(ws.messages[1].request.Caption, "Error");
  EXPECT_EQ(ws.messages[3].request.Caption, "Demo");
  EXPECT_EQ(ws.messages[3].request.Type, mtCustom);

  ws.answer_message(mrYes);  // an answer the box does not offer is a fault of the test
  EXPECT_THROW(MessageDlg("Unable to find dictionary file:", mtInformation, {mbAbort}), EHostFault);
}

TEST_F(UiTest, FileDialogsTakeScriptedFilesAndAddTheDefaultExtension) {
  TComponent owner(nullptr);
  TOpenDialog open(&owner);
  open.Title = "Open Word List";
  open.Filter = "Text Files|*.txt|All Files|*.*";
  open.DefaultExt = "txt";
  open.Options = {ofPathMustExist, ofFileMustExist};
  // Answers are used in order: "words" has no extension, so DefaultExt gives "words.txt";
  // "list.lst" is kept as it is; the cancel makes Execute false and leaves FileName unchanged.
  ws.answer_file("/data/words");
  ws.answer_file("/data/list.lst");
  ws.cancel_file_dialog();
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/data/words.txt");
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/data/list.lst");
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName, "/data/list.lst");
  EXPECT_FALSE(open.Execute());  // nothing scripted: cancelled

  TSaveDialog save(&owner);
  save.InitialDir = "/home/user";
  ws.answer_file("/home/user/new.udt");
  EXPECT_TRUE(save.Execute());
  // Five requests are recorded, four opens and then the save at index 4.
  ASSERT_EQ(ws.file_dialogs.size(), 5u);
  EXPECT_FALSE(ws.file_dialogs[0].request.Save);
  EXPECT_EQ(ws.file_dialogs[0].request.Title, "Open Word List");
  EXPECT_TRUE(ws.file_dialogs[0].request.Options.Contains(ofFileMustExist));
  EXPECT_TRUE(ws.file_dialogs[4].request.Save);
  EXPECT_EQ(ws.file_dialogs[4].request.InitialDir, "/home/user");
}

// A menu of suggestions like the spelling pop-up: items with tags, a separator, a
// disabled item and a submenu.
class PopupTest : public UiTest {
 protected:
  PopupTest() {
    // Manual hotkeys keep the captions as given, which the recorded popup reports as
    // automatic_hotkeys false.
    menu->AutoHotkeys = maManual;
    for (const char* s : {"the", "then"}) add(&menu->Items(), s, 1);
    add(&menu->Items(), "-", 0);
    add(&menu->Items(), "(no suggestions)", 0)->Enabled = false;
    TMenuItem* all = add(&menu->Items(), "Change All", 0);
    // Its handler is removed here, so the item itself logs nothing.
    all->OnClick = nullptr;
    for (const char* s : {"the", "then"}) add(all, s, 5);
  }
  TMenuItem* add(TMenuItem* parent, const char* caption, int tag) {
    auto* item = new TMenuItem(menu.get());
    item->Caption = caption;
    item->Tag = tag;
    // Each chosen item logs its tag and caption, which tells the top-level "then" (tag 1) apart
    // from the submenu's (tag 5).
    item->OnClick = [this](TObject* sender) {
      auto* i = static_cast<TMenuItem*>(sender);
      chosen.push_back(std::to_string(i->Tag) + " " + i->Caption);
    };
    parent->Add(item);
    return item;
  }
  std::unique_ptr<TPopupMenu> menu = std::make_unique<TPopupMenu>(nullptr);
  V chosen;
};

TEST_F(PopupTest, TheChosenItemsClickArrivesWithTheNextMessages) {
  // The path names captions level by level, so this picks "then" inside "Change All". Its click is
  // queued, not run during Popup.
  ws.answer_popup({"Change All", "then"});
  menu->Popup(300, 200);
  EXPECT_TRUE(chosen.empty());
  Application().ProcessMessages();
  EXPECT_EQ(chosen, V{"5 then"});

  ws.dismiss_popup();
  menu->Popup(0, 0);
  menu->Popup(0, 0);  // nothing scripted: dismissed too
  Application().ProcessMessages();
  EXPECT_EQ(chosen.size(), 1u);

  ASSERT_EQ(ws.popups.size(), 3u);
  const auto& shown = ws.popups[0];
  EXPECT_EQ(shown.at, (TPoint{300, 200}));
  EXPECT_FALSE(shown.automatic_hotkeys);
  EXPECT_EQ(shown.chosen, (V{"Change All", "then"}));
  ASSERT_EQ(shown.items.size(), 5u);
  EXPECT_EQ(shown.items[0].caption, "the");
  EXPECT_EQ(shown.items[0].tag, 1);
  EXPECT_EQ(shown.items[2].caption, "-");
  EXPECT_FALSE(shown.items[3].enabled);
  ASSERT_EQ(shown.items[4].items.size(), 2u);
  EXPECT_EQ(shown.items[4].items[1].tag, 5);
  EXPECT_TRUE(ws.popups[1].chosen.empty());

  // A choice that is disabled, has a submenu, is a separator or names no item faults the test.
  for (const V& bad : {V{"(no suggestions)"}, V{"Change All"}, V{"-"}, V{"missing"}}) {
    ws.answer_popup(bad);
    EXPECT_THROW(menu->Popup(0, 0), EHostFault);
  }
}

TEST_F(PopupTest, ItemsFreeTheirSubmenusAndLeaveTheirParents) {
  // The lower-case caption still finds "Change All".
  TMenuItem* all = menu->Items().Find("change all");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(menu->Items().Count(), 5);
  const std::weak_ptr<char> sub = all->Items(0)->alive_token();
  // Deleting the item frees its submenu items and removes it from its parent, leaving 4 items.
  delete all;
  EXPECT_TRUE(sub.expired());
  EXPECT_EQ(menu->Items().Count(), 4);
  menu->Items().Delete(0);
  EXPECT_EQ(menu->Items().Items(0)->Caption, "then");
  // The items are owned by the menu, so clearing them leaves it no components.
  menu->Items().Clear();
  EXPECT_EQ(menu->ComponentCount(), 0);
}

TEST_F(UiTest, TimersTickWhenTheClockMoves) {
  TComponent owner(nullptr);
  V log;
  TTimer fast(&owner), slow(&owner), off(&owner);
  fast.SetInterval(250);
  off.SetEnabled(false);
  fast.OnTimer = [&](TObject*) { log.push_back("fast " + std::to_string(ws.now())); };
  slow.OnTimer = [&](TObject*) {
    log.push_back("slow " + std::to_string(ws.now()));
    fast.SetEnabled(false);
  };
  off.OnTimer = [&](TObject*) { log.push_back("off"); };
  // fast ticks every 250 and slow at 1000. The log shows no fast tick at 1000, because slow's
  // handler at that time disabled fast.
  ws.advance(1100);
  EXPECT_EQ(log, (V{"fast 250", "fast 500", "fast 750", "slow 1000"}));
  EXPECT_FALSE(ws.timer_scheduled(fast));
  ws.fire(off);  // a disabled timer does not tick
  // After being enabled again, fast counts from the clock's 1100, so 250 more gives 1350.
  fast.SetEnabled(true);
  ws.fire(fast);
  EXPECT_EQ(log.back(), "fast 1100");
  ws.advance(250);
  EXPECT_EQ(log.back(), "fast 1350");

  slow.OnTimer = [](TObject*) { throw EInOutError("disk full"); };
  // Slow throws at 2000; the error is shown as a message with a period added, and fast keeps
  // ticking through 2350.
  ws.advance(1000);
  ASSERT_EQ(ws.messages.size(), 1u);  // shown, and the clock goes on
  EXPECT_EQ(ws.messages[0].request.Text, "disk full.");
  EXPECT_EQ(log.back(), "fast 2350");
}

TEST_F(UiTest, HelpNeedsAHelpFileAndGoesToTheWidgetset) {
  // With no help file set the request fails and nothing reaches the widgetset.
  EXPECT_FALSE(Application().HelpContext(100));
  Application().HelpFile = "compiler.hlp";
  EXPECT_TRUE(Application().HelpContext(101));
  ASSERT_EQ(ws.help.size(), 1u);
  EXPECT_EQ(ws.help[0].file, "compiler.hlp");
  EXPECT_EQ(ws.help[0].context, 101);
}

TEST_F(UiTest, TheScreenIsTheWidgetsetsScreen) {
  ws.set_screen_size(640, 480);
  EXPECT_EQ(Screen().Width(), 640);
  EXPECT_EQ(Screen().Height(), 480);
  EXPECT_FALSE(Screen().Fonts().empty());
  Screen().SetCursor(crHourGlass);
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  Screen().SetCursor(crDefault);
}

TEST(Fonts, PointsAndPixelsConvertAtNinetySixPixelsAnInch) {
  TFont font;
  // At 96 pixels an inch, 8 points is 10.67 pixels, rounded to -11; 10 points gives -13, and -16
  // pixels gives 12 points.
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Height(), -11);
  font.SetSize(10);
  EXPECT_EQ(font.Height(), -13);
  font.SetHeight(-16);
  EXPECT_EQ(font.Size(), 12);
  int changes = 0;
  font.OnChange = [&](TFont&) { ++changes; };
  // Setting the same height fires nothing; only the style change counts.
  font.SetHeight(-16);
  font.SetStyle(TFontStyles{fsBold});
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace lx
