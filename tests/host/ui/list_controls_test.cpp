/*
 * Tests of the headless list-style controls: list and combo boxes, check boxes, radio groups, page
 * controls, string grids, progress bars and status bars. Most tests either change a control from
 * code or post simulated user input through the widgetset and then drain the queue with
 * process_all, so checks on posted input only make sense after that call. The logs they compare
 * show a common rule: the user's actions fire OnClick or OnChange, while the program's own changes
 * to a combo or page control fire none. The ListTest fixture shares one shown form holding a list
 * box and a combo, plus a log for handlers.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lx {
namespace {

using testing::UiTest;
using V = std::vector<std::string>;

class ListTest : public UiTest {
 protected:
  // The form is shown here so that input posted by each test reaches the list and the combo.
  ListTest() {
    list->SetParent(form.get());
    combo->SetParent(form.get());
    form->Show();
  }
  // The form must stay declared before list and combo, since members are initialised in
  // declaration order and both are created with form.get() as their owner.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TListBox* list = new TListBox(form.get());
  TComboBox* combo = new TComboBox(form.get());
  V log;
};

// The items a,b,c,d are selected at 2 ("c"), so the selection is traced through each edit below.
TEST_F(ListTest, TheSelectionFollowsTheItems) {
  for (const char* s : {"a", "b", "c", "d"}) list->Items().Add(s);
  list->SetItemIndex(2);
  // Inserting at 0 shifts "c" to index 3, and deleting "a" at 1 brings it back to 2.
  list->Items().Insert(0, "first");
  EXPECT_EQ(list->ItemIndex(), 3);
  list->Items().Delete(1);
  EXPECT_EQ(list->ItemIndex(), 2);
  list->Items().Exchange(2, 3);  // the position stays selected
  EXPECT_EQ(list->ItemIndex(), 2);
  // Deleting the selected item itself leaves nothing selected, and an index past the end (7 on a
  // one-item list) is refused as -1.
  list->Items().Delete(2);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  list->Clear();
  list->Items().Add("new");
  EXPECT_EQ(list->ItemIndex(), -1);  // emptying the list drops the selection
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1);

  // Filled through a plain string list, as the dictionaries fill suggestion lists.
  TStringList& plain = list->Items();
  // The list is now "new","more"; selecting "more" and deleting it through the string list still
  // clears the selection.
  plain.Add("more");
  list->SetItemIndex(1);
  plain.Delete(1);
  EXPECT_EQ(list->ItemIndex(), -1);

  TStringList source;
  source.Add("x");
  // Assign replaces the contents rather than appending, so only "x" is left.
  list->Items().Assign(source);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items()[0], "x");
}

TEST_F(ListTest, ClicksSelectThenReportInThePlatformsOrder) {
  for (const char* s : {"one", "two", "three"}) list->Items().Add(s);
  list->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(list->ItemIndex())); };
  list->OnDblClick = [&](TObject*) { log.push_back("double " + std::to_string(list->ItemIndex())); };
  list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  // A select fires one click; a double select fires a click, then the double click. A mouse click
  // at y 17 falls in rows 13 to 25, giving item 1 and then the mouse-up. At y 200 only the
  // mouse-up is logged.
  ws.post_select(*list, 1);
  ws.post_dbl_select(*list, 2);
  ws.post_mouse_click(*list, 5, 13 + 4);  // the second line of 13 pixels
  ws.post_mouse_click(*list, 5, 200);     // below the items: nothing selected
  ws.process_all();
  EXPECT_EQ(log, (V{"click 1", "click 2", "double 2", "click 1", "up 5,17", "up 5,200"}));
  // With false as the second argument, a point below the last item gives the item count, 3 here,
  // rather than -1.
  EXPECT_EQ(list->ItemAtPos({5, 200}, false), 3);
  EXPECT_TRUE(list->Focused());
}

TEST_F(ListTest, AnOwnerDrawnListDrawsEachVisibleItemOnItsCanvas) {
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(14);
  // 32 pixels hold two 14-pixel rows plus 4, so "hidden" at index 2 is never drawn.
  list->SetHeight(2 * 14 + 4);  // two items in view
  for (const char* s : {"on", "off", "hidden"}) list->Items().Add(s);
  list->SetItemIndex(1);
  std::vector<TOwnerDrawState> states;
  // Each call records three operations (the full fill, the small square and the text), so two
  // drawn items give the six operations checked below.
  list->OnDrawItem = [&](TWinControl*, int index, TRect r, TOwnerDrawState state) {
    states.push_back(state);
    TCanvas& c = list->Canvas();
    c.FillRect(r);
    const TColor brush = c.Brush.Color;
    c.Brush.Color = index == 0 ? clRed : brush;
    c.FillRect({r.Left + 4, r.Top + 3, r.Left + 11, r.Bottom - 2});
    c.Brush.Color = brush;
    c.TextOut(r.Left + 15, r.Top, list->Items()[index]);
  };
  ws.process_all();  // painting waits for the messages to be done
  const auto& ops = list->Canvas().Operations();
  ASSERT_EQ(ops.size(), 6u);
  // Item 0 is unselected: its row 0 to 14 is filled with clWindow, its square is red and its text
  // uses clWindowText.
  EXPECT_EQ(ops[0].Rect, (TRect{0, 0, list->ClientWidth(), 14}));
  EXPECT_EQ(ops[0].BrushColor, clWindow);
  EXPECT_EQ(ops[1].BrushColor, clRed);
  EXPECT_EQ(ops[2].Text, "on");
  EXPECT_EQ(ops[2].FontColor, clWindowText);
  // Item 1 is selected: row 14 to 28 gets clHighlight, the square keeps the saved highlight brush,
  // and the text lands at 15,14 in clHighlightText.
  EXPECT_EQ(ops[3].Rect, (TRect{0, 14, list->ClientWidth(), 28}));
  EXPECT_EQ(ops[3].BrushColor, clHighlight);
  EXPECT_EQ(ops[5].Point, (TPoint{15, 14}));
  EXPECT_EQ(ops[5].FontColor, clHighlightText);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_FALSE(states[0].Contains(odSelected));
  EXPECT_TRUE(states[1].Contains(odSelected));

  list->SetStyle(lbStandard);
  list->Repaint();
  EXPECT_EQ(list->Canvas().Operations()[1].Point, (TPoint{2, 0}));  // plain text, 2 pixels in
}

TEST_F(ListTest, AComboReportsTheUsersChoiceButNotTheProgramsOwn) {
  for (const char* s : {"alpha.udt", "beta.udt", "gamma.udt"}) combo->Items().Add(s);
  combo->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(combo->ItemIndex())); };
  combo->OnChange = [&](TObject*) { log.push_back("change " + std::string(combo->Text())); };
  // Setting the index from code updates the text but logs nothing; the first entry is the user's
  // click.
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->Text(), "gamma.udt");
  ws.post_select(*combo, 0);
  // Typing "!" appends to the selected text, which then matches no item, so the index drops to -1.
  ws.post_text(*combo, "!");
  ws.process_all();
  EXPECT_EQ(log, (V{"click 0", "change alpha.udt", "change alpha.udt!"}));
  EXPECT_EQ(combo->ItemIndex(), -1);  // typed text is no item

  // In the drop-down-list style, text that names an item selects it, and any other text is cleared
  // along with the index. Neither case fires events, so the log keeps its three entries.
  combo->SetStyle(csDropDownList);
  combo->SetText("beta.udt");
  EXPECT_EQ(combo->ItemIndex(), 1);
  combo->SetText("none of them");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(UiTest, CheckBoxesAndRadioGroupsReportChangesFromCodeToo) {
  TForm form(nullptr);
  TCheckBox box(&form);
  box.SetParent(&form);
  box.SetCaption("Words in &UPPERCASE");
  TRadioGroup group(&form);
  group.SetParent(&form);
  V log;
  box.OnClick = [&](TObject*) { log.push_back(std::string("box ") + (box.Checked() ? "on" : "off")); };
  group.OnClick = [&](TObject*) { log.push_back("group " + std::to_string(group.ItemIndex())); };
  for (const char* s : {"Avoid", "Avoid Up-Down", "&Move"}) group.Items().Add(s);

  // From code the first change still fires OnClick ("box on", "group 1"); repeating the same value
  // fires nothing.
  box.SetChecked(true);
  box.SetChecked(true);  // no change, no click
  group.SetItemIndex(1);
  group.SetItemIndex(1);
  form.Show();
  ws.post_click(box);
  // The accelerators come from the captions' ampersands: 'u' toggles the box back on and 'm' picks
  // "&Move" at index 2.
  ws.post_accelerator(form, 'u');
  ws.post_select(group, 0);
  ws.post_accelerator(form, 'm');
  ws.process_all();
  EXPECT_EQ(log, (V{"box on", "group 1", "box off", "box on", "group 0", "group 2"}));
  // Deleting the selected "&Move" leaves two items, so the index is clamped to the last one, 1.
  group.Items().Delete(2);
  EXPECT_EQ(group.ItemIndex(), 1);  // kept as far as the items reach
}

TEST_F(UiTest, PagesShowOneAtATimeAndAskBeforeTheUserTurns) {
  TForm form(nullptr);
  TPageControl pages(&form);
  pages.SetParent(&form);
  pages.SetBounds(0, 0, 185, 124);
  TTabSheet nouns(&form), verbs(&form), hidden(&form);
  nouns.SetCaption("Noun");
  verbs.SetCaption("&Verb");
  for (TTabSheet* s : {&nouns, &verbs, &hidden}) s->SetPageControl(&pages);
  hidden.SetTabVisible(false);
  TListBox list(&form);
  list.SetParent(&verbs);
  list.SetAlign(alClient);
  EXPECT_EQ(pages.ActivePage(), &nouns);  // the first page joined
  // The sheet sits 4 pixels inside the 185 x 124 control and below a 23-pixel tab strip, making it
  // 177 x 97, which the alClient list fills.
  EXPECT_EQ(nouns.BoundsRect(), (TRect{4, 23, 181, 120}));
  EXPECT_EQ(list.BoundsRect(), (TRect{0, 0, 177, 97}));

  V log;
  bool allow = false;
  pages.OnChanging = [&](TObject*, bool& a) {
    log.push_back("changing");
    a = allow;
  };
  pages.OnChange = [&](TObject*) { log.push_back("change " + pages.ActivePage()->Caption()); };
  form.Show();
  ws.post_select(list, 0);  // on a page not shown: ignored
  // The turn to page 1 asks OnChanging, which refuses, so the active page stays on nouns.
  ws.post_select(pages, 1);
  ws.process_all();
  EXPECT_EQ(pages.ActivePage(), &nouns);
  allow = true;
  // 'v' comes from "&Verb"; with allow set it logs "changing" and then the change, while the
  // hidden tab's select logs nothing.
  ws.post_accelerator(form, 'v');
  ws.post_select(pages, 2);  // its tab is hidden
  ws.process_all();
  EXPECT_EQ(log, (V{"changing", "changing", "change &Verb"}));
  EXPECT_TRUE(list.Showing());
  EXPECT_FALSE(nouns.Visible());
  pages.SetActivePage(&hidden);  // from code: allowed, and no events
  EXPECT_EQ(pages.ActivePageIndex(), 2);
  EXPECT_EQ(log.size(), 3u);
  // Searching forward from the last page wraps around to the first.
  EXPECT_EQ(pages.FindNextPage(&hidden, true, true), &nouns);
  // Taking verbs out moves hidden from index 2 down to 1.
  verbs.SetPageControl(nullptr);
  EXPECT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(hidden.PageIndex(), 1);
}

TEST_F(UiTest, AStringGridHoldsCellsAndAsksBeforeSelecting) {
  TForm form(nullptr);
  TStringGrid grid(&form);
  grid.SetParent(&form);
  // With two columns and 65 rows, cell (1,64) exists but is empty. Reading (5,5) beyond the grid
  // gives "", while writing column 2 throws.
  grid.SetColCount(2);
  grid.SetRowCount(65);
  grid.SetColWidths(0, 177);
  grid.SetColWidths(1, 232);
  grid.SetDefaultRowHeight(16);
  grid.SetCells(0, 0, "Control");
  grid.SetCells(1, 1, "Spell Check Complete");
  EXPECT_EQ(grid.Cells(1, 1), "Spell Check Complete");
  EXPECT_EQ(grid.Cells(1, 64), "");
  EXPECT_EQ(grid.Cells(5, 5), "");
  EXPECT_THROW(grid.SetCells(2, 0, "x"), EListError);
  EXPECT_EQ(grid.ColWidths(1), 232);
  EXPECT_EQ(grid.RowHeights(10), 16);

  V log;
  grid.OnSelectCell = [&](TObject*, int c, int r, bool& can) {
    log.push_back("select " + std::to_string(c) + "," + std::to_string(r));
    can = r != 3;
  };
  grid.OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
    log.push_back("edit " + std::to_string(c) + "," + std::to_string(r) + " " + v);
  };
  form.Show();
  // The handler refuses row 3, and the edit is dropped without goEditing, so neither leaves the
  // grid changed.
  ws.post_select_cell(grid, 1, 3);
  ws.post_edit_cell(grid, 1, 2, "ignored");  // not editable yet
  ws.process_all();
  grid.Options.Include(goEditing);
  // Editing cell (1,2) first selects it, which is why "select 1,2" comes before the edit; the
  // fixed cell (0,0) logs nothing.
  ws.post_edit_cell(grid, 1, 2, "Change All");
  ws.post_select_cell(grid, 0, 0);  // fixed cells cannot be selected
  ws.process_all();
  EXPECT_EQ(log, (V{"select 1,3", "select 1,2", "edit 1,2 Change All"}));
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Cells(1, 2), "Change All");
  // Cutting to two rows drops row 2's text and pulls the current row back to the last one, 1.
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Cells(1, 2), "");
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(UiTest, ProgressAndStatusBars) {
  TForm form(nullptr);
  TProgressBar bar(&form);
  // Position is clamped to the range: 60 becomes the max 46, lowering the max to 10 pulls it to
  // 10, and -5 becomes 0.
  bar.SetMax(46);
  bar.SetPosition(60);
  EXPECT_EQ(bar.Position(), 46);
  bar.SetMax(10);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  // StepIt from 0 reaching 10 shows a step of 10 here.
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 10);

  TStatusBar status(&form);
  status.SetParent(&form);
  EXPECT_EQ(status.Align(), alBottom);
  TStatusPanel& count = status.AddPanel();
  count.SetWidth(70);
  count.SetAlignment(taRightJustify);
  status.AddPanel().SetWidth(350);
  status.Panels(1).SetText(" Unloading DAWG from Memory");
  // Panel 1 starts where panel 0's 70 pixels end and runs 350 more, to 420; there is no third
  // panel, so index 2 throws.
  EXPECT_EQ(status.PanelRect(1), (TRect{70, 0, 420, status.ClientHeight()}));
  EXPECT_EQ(status.Panels(1).Text(), " Unloading DAWG from Memory");
  EXPECT_THROW(status.Panels(2), EListError);
}

}  // namespace
}  // namespace lx
