/*
 * Tests the thesaurus lookup dialog and component on the LookupTest fixture: the dialog's layout
 * and resizing, the caption and style it takes from the component, the settings streamed with the
 * component, how long an open dialog lives beside its component and owner, and how a damaged file
 * or a failing GetWord leaves no dialog open and no lookup busy. Some tests open the dialog
 * directly with InitDialog and close it with CancelButtonClick. Others queue then steps that run
 * once a LookupWord or edit lookup has the dialog waiting, and these steps post the clicks that
 * end it.
 */
#include "host/core/errors.h"
#include "host/core/stored_forms.h"
#include "lookup_fixture.h"

namespace lx {
namespace {

using testing::LookupTest;
using Words = std::vector<std::string>;

TEST_F(LookupTest, TheDialogIsLaidOutAndStretchesDownOnly) {
  // InitDialog opens the dialog without a lookup; the CancelButtonClick at the end closes it again
  // before teardown.
  ASSERT_TRUE(thes->InitDialog());
  TThesaurusDialog& d = dialog();
  EXPECT_EQ(d.ClientWidth(), 331);
  EXPECT_EQ(d.ClientHeight(), 160);
  EXPECT_EQ(d.BorderIcons(), TBorderIcons{biMaximize});
  EXPECT_EQ(d.Font().Size(), 8);
  EXPECT_EQ(d.WordLabel->FocusControl(), d.WordEdit);
  EXPECT_EQ(d.ContextEdit->Style(), csDropDownList);
  Words tabs;
  for (TTabSheet* sheet : d.sheets()) tabs.push_back(sheet->Caption());
  EXPECT_EQ(tabs, (Words{"Noun", "Verb", "Adj", "Adv."}));
  EXPECT_EQ(d.CancelButton->Kind(), bkCancel);
  EXPECT_EQ(d.CancelButton->ModalResult, mrCancel);
  Words tab_order;
  // Only direct children of the dialog are kept, so the lists on the tab sheets do not enter this
  // order.
  for (TWinControl* c : d.tab_order_list())
    if (c->Parent() == &d) tab_order.push_back(c->Name());
  EXPECT_EQ(tab_order, (Words{"WordEdit", "Lookup", "PageControl", "LookupButton", "ReplaceButton", "CancelButton",
                              "ContextEdit"}));

  // Buttons along the bottom, lists down to them, at any height.
  for (const int height : {160, 400}) {
    d.SetClientHeight(height);
    // Buttons are 25 high with a 4 pixel margin below: at height 160 their top is 131, at 400 it
    // is 371.
    const int top = height - 25 - 4;
    for (TControl* b : {static_cast<TControl*>(d.LookupButton), static_cast<TControl*>(d.ReplaceButton),
                        static_cast<TControl*>(d.CancelButton)})
      EXPECT_EQ(b->Top(), top) << height;
    // The page control ends 8 above the buttons: 123 at height 160.
    EXPECT_EQ(d.PageControl->Height(), top - 8);
    // At height 160 this is 131 - 52 - 4 = 75.
    EXPECT_EQ(d.Lookup->Height(), top - 52 - 4);
    EXPECT_EQ(d.LB1->Height(), d.Sheet1->ClientHeight());
  }

  // The width is that of the design; the height from 150 to the screen's.
  const int w = d.Width() - d.ClientWidth() + 142 + 185 + 4;
  EXPECT_EQ(w, d.Width());
  TMinMaxInfo info;
  // The headless screen is 1024 by 768, so the height may grow to 768 and a maximized dialog sits
  // with its right edge at 1024 - w + w = 1024.
  d.GetMinMaxInfo(info);
  EXPECT_EQ(info.MinTrackSize, (TPoint{w, 150}));
  EXPECT_EQ(info.MaxTrackSize, (TPoint{w, 768}));
  EXPECT_EQ(info.MaxSize, (TPoint{w, 768}));
  EXPECT_EQ(info.MaxPosition, (TPoint{1024 - w, 0}));
  // A drag to 600 by 20 is clamped: the width stays w and the height rises to the minimum of 150.
  d.user_resize(600, 20);
  EXPECT_EQ(d.Width(), w);
  EXPECT_EQ(d.Height(), 150);
  d.SetWindowState(wsMaximized);
  EXPECT_EQ(d.BoundsRect(), (TRect{1024 - w, 0, 1024, 768}));
  thes->CancelButtonClick(nullptr);
}

TEST_F(LookupTest, TheDialogTakesItsCaptionAndStyleFromTheComponent) {
  thes->DialogCaption = "Synonyms";
  thes->DialogStyle = fsNormal;
  ASSERT_TRUE(thes->InitDialog());
  EXPECT_EQ(dialog().Caption(), "Synonyms");
  EXPECT_EQ(dialog().FormStyle(), fsNormal);
  EXPECT_EQ(dialog().Owner(), root.get());
  // A second InitDialog while the first dialog is open returns false and opens nothing.
  EXPECT_FALSE(thes->InitDialog());
  thes->CancelButtonClick(nullptr);
}

TEST_F(LookupTest, SettingsAreStoredWithTheComponent) {
  TThesaurus stored(nullptr);
  stored.SetName("Thesaurus1");
  // With nothing changed, every published property is written with its default value, in this
  // order.
  EXPECT_EQ(ComponentToText(stored),
            "object Thesaurus1: TThesaurus\r\n"
            "  DemandLoad = True\r\n"
            "  FileName = 'LORVEX.THR'\r\n"
            "  UseAppDir = True\r\n"
            "  DoubleClicks = False\r\n"
            "  DialogCaption = 'Thesaurus Lookup:'\r\n"
            "  DialogStyle = fsStayOnTop\r\n"
            "end\r\n");
  stored.DemandLoad = false;
  stored.FileName = "other.thr";
  stored.UseAppDir = false;
  stored.DoubleClicks = true;
  stored.DialogCaption = "Words";
  stored.DialogStyle = fsMDIChild;
  // A round trip through the text form rebuilds a TThesaurus with each changed property.
  std::unique_ptr<TComponent> back(ComponentFromText(ComponentToText(stored), nullptr));
  auto* t = checked_cast<TThesaurus>(back.get());
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->DemandLoad);
  EXPECT_EQ(t->FileName, "other.thr");
  EXPECT_FALSE(t->UseAppDir);
  EXPECT_TRUE(t->DoubleClicks);
  EXPECT_EQ(t->DialogCaption, "Words");
  EXPECT_EQ(t->DialogStyle, fsMDIChild);
}

TEST_F(LookupTest, WithoutDemandLoadTheThesaurusStaysLoaded) {
  thes->DemandLoad = false;
  // Unlike the default DemandLoad, which unloads the thesaurus when the dialog closes, this keeps
  // it loaded after Cancel.
  then_cancel();
  thes->LookupWord("quick");
  EXPECT_TRUE(thes->ThesaurusLoaded());
}

TEST_F(LookupTest, AnOpenDialogDoesNotOutliveItsComponentOrOwner) {
  // The component goes first: its dialog closes and is freed.
  TThesaurus* t = new TThesaurus(root.get());
  ASSERT_TRUE(t->InitDialog());
  delete t;
  // Processing the queued events lets any deferred freeing happen before the dialogs are counted.
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);

  // The owner goes: it frees the dialog first, and the component hears of it.
  ASSERT_TRUE(thes->InitDialog());
  // The thesaurus is loaded as well when the owner is freed.
  thes->SetLoaded(true);
  root.reset();
  EXPECT_EQ(dialogs_on_screen(), 0);

  // A dialog freed by someone else counts as closed.
  TThesaurus alone(nullptr);
  ASSERT_TRUE(alone.InitDialog());
  // The dialog is freed behind the component's back; DialogOpen must then read false, and
  // InitDialog must open a new one.
  delete alone.Dialog();
  EXPECT_FALSE(alone.DialogOpen());
  EXPECT_TRUE(alone.InitDialog());
  alone.CancelButtonClick(nullptr);
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);
}

// A file whose only word, "a", links to an entry the file does not hold.
std::string damaged_thesaurus() {
  testing::RawThesaurus raw;
  // The root node '!' has a single child, and 'a' ends a word.
  raw.nodes = {testing::node_word('!', thr::kSingleChild, 0), testing::node_word('a', thr::kEndOfWord, 2)};
  testing::put16(raw.links, 1);  // the root's child
  raw.links += '\0';             // a: no children
  raw.links += '\1';             // one link: entry 1, its topic
  // Links are numbered entry * 5 + part, part 0 being the topic, so 5 is entry 1's topic; the file
  // holds no entries.
  testing::put16(raw.links, 5);
  return raw.bytes();
}

TEST_F(LookupTest, ADamagedFileIsRefusedAndOpensNoDialog) {
  WriteFileAtomically(dir.file("LORVEX.THR"), damaged_thesaurus());
  // The load fails on the bad link, leaving nothing loaded, no dialog and no lookup marked busy.
  EXPECT_THROW(thes->LookupWord("a"), EReadError);
  EXPECT_FALSE(thes->ThesaurusLoaded());
  EXPECT_FALSE(thes->DialogOpen());
  EXPECT_FALSE(thes->Busy());
  // The lookup from the edit fails the same way; the edit's text stays as it was and the parser is
  // released.
  EXPECT_THROW(lookup_in_edit("a", 0), EReadError);
  EXPECT_FALSE(thes->DialogOpen());
  EXPECT_EQ(thes->CurrentParser(), nullptr);
  EXPECT_EQ(edit->Text(), "a");
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);
}

// A thesaurus whose words cannot be spelled: every GetWord fails with the read error.
class UnreadableWords : public TThesaurus {
 public:
  using TThesaurus::TThesaurus;
  void GetWord(std::string&, std::uint16_t) override { throw EReadError(); }
};

TEST_F(LookupTest, AReadErrorLeavesNoDialogOpenAndNoLookupBusy) {
  // The fixture's first thesaurus stays owned by root and is freed with it; this one is owned by
  // root too.
  thes = new UnreadableWords(root.get());
  // The error from GetWord escapes LookupWord, and no dialog is left open behind it.
  EXPECT_THROW(thes->LookupWord("quick"), EReadError);
  EXPECT_FALSE(thes->DialogOpen());
  EXPECT_FALSE(thes->Busy());
  ws->process_all();
  EXPECT_EQ(dialogs_on_screen(), 0);

  // Inside the dialog the error is shown and the dialog still closes.
  then([this](TThesaurusDialog& d) {
    EXPECT_EQ(Words{"Not Found."}, d.Lookup->Items().ToVector());
    d.WordEdit->SetText("quick");
    ws->post_click(*d.LookupButton);
  });
  then([this](TThesaurusDialog& d) {
    EXPECT_FALSE(thes->Busy());
    // Inside the dialog the read error becomes exactly one message instead of escaping.
    EXPECT_EQ(ws->messages.size(), 1u);
    ws->post_click(*d.CancelButton);
  });
  // Cancel closed the dialog, so there is no replacement.
  EXPECT_EQ(thes->LookupWord("b"), "");
  EXPECT_FALSE(thes->DialogOpen());
}

}  // namespace
}  // namespace lx
