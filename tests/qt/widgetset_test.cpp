/*
 * Checks that host controls are backed by Qt widgets on the Qt widgetset. State and geometry set
 * on a control show on its widget, and clicks, keys and typing sent to the widget reach the
 * control's properties and events. WidgetSetTest gives each test a fresh form and an add helper
 * that places new controls on it. Further cases cover scaling with the application font,
 * accessibility, page tabs, modal forms, close queries, message boxes, timers, text measurement,
 * label accelerators and help pages.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QFontInfo>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <fstream>

#include "../support/temp_dir.h"
#include "host/core/application.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "host/ui/timers.h"
#include "qt/qt_scale.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {
namespace {

// Each test gets a new 400 by 300 form at (100, 100) captioned Peers. TearDown deletes it before
// the base fixture's teardown runs.
class WidgetSetTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    form = new TForm(nullptr);
    form->SetCaption("Peers");
    form->SetBounds(100, 100, 400, 300);
  }
  void TearDown() override {
    delete form;
    QtTest::TearDown();
  }
  template <class C>
  C* add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
    // The control is constructed with the form as its owner, and parented to the form unless
    // another container is given. Bounds are in design pixels.
    auto* c = new C(form);
    c->SetParent(parent ? parent : form);
    c->SetBounds(left, top, width, height);
    return c;
  }
  TForm* form;
};

TEST_F(WidgetSetTest, ControlsAppearAsWidgetsWithTheirStateAndMoveWithIt) {
  auto* button = add<TButton>(10, 10, 75, 25);
  button->SetCaption("&Go");
  auto* edit = add<TEdit>(10, 50, 120, 21);
  // The control's text is held in single bytes, while the widget holds the same word in UTF-8, so
  // the widgetset converts in both directions.
  edit->SetText("caf\xe9");
  form->Show();
  settle();
  QWidget* window = widget_of(*form);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Peers"));
  auto* qb = widget_of<QPushButton>(*button);
  ASSERT_NE(qb, nullptr);
  EXPECT_EQ(qb->text(), QStringLiteral("&Go"));
  // At the default font, the widget's geometry equals the design bounds exactly; scaling is
  // covered in a later test.
  EXPECT_EQ(qb->geometry(), QRect(10, 10, 75, 25));
  EXPECT_EQ(widget_of<QLineEdit>(*edit)->text(), QString::fromUtf8("caf\xc3\xa9"));
  // Changes made after the form is shown reach the widget at once, with no settle in between.
  button->SetBounds(20, 30, 90, 25);
  button->SetEnabled(false);
  EXPECT_EQ(qb->geometry(), QRect(20, 30, 90, 25));
  EXPECT_FALSE(qb->isEnabled());
  form->Hide();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WidgetSetTest, ClicksAndTypingReachTheControls) {
  auto* button = add<TButton>(10, 10, 75, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  auto* check = add<TCheckBox>(10, 40, 120, 20);
  check->SetCaption("Check");
  auto* edit = add<TEdit>(10, 70, 120, 21);
  std::string changed;
  edit->OnChange = [&](TObject*) { changed = edit->Text(); };
  form->Show();
  settle();
  QTest::mouseClick(widget_of(*button), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // The click lands at (5, 10), inside the left end of the 120-pixel box rather than at its
  // middle.
  QTest::mouseClick(widget_of(*check), Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_TRUE(check->Checked());
  QTest::keyClicks(widget_of(*edit), QStringLiteral("na"));
  // A character with no Qt key code arrives as event text alone. The control stores it as one
  // byte, so n, a, that character, v and e give a SelStart of 5.
  QTest::sendKeyEvent(QTest::Click, widget_of(*edit), Qt::Key_unknown, QString::fromUtf8("\xc3\xaf"), {});
  QTest::keyClicks(widget_of(*edit), QStringLiteral("ve"));
  EXPECT_EQ(edit->Text(), "na\xefve");
  EXPECT_EQ(changed, "na\xefve");
  EXPECT_EQ(edit->SelStart(), 5);
}

TEST_F(WidgetSetTest, MemoCountsLineBreaksAsTheHostDoes) {
  auto* memo = add<TMemo>(10, 10, 200, 100);
  form->Show();
  settle();
  auto* qm = widget_of<QPlainTextEdit>(*memo);
  ASSERT_NE(qm, nullptr);
  QTest::keyClicks(qm, QStringLiteral("one"));
  QTest::keyClick(qm, Qt::Key_Return);
  QTest::keyClicks(qm, QStringLiteral("two"));
  // Qt's single \n is reported as \r\n. So "one", the break and "two" count 3 + 2 + 3 = 8 for
  // SelStart, and SetSel(5, 8) uses the same counting to select two.
  EXPECT_EQ(memo->Text(), "one\r\ntwo");
  EXPECT_EQ(memo->SelStart(), 8);
  memo->SetSel(5, 8);
  EXPECT_EQ(qm->textCursor().selectedText(), QStringLiteral("two"));
  // SetText turns \r\n back into Qt's single \n.
  memo->SetText("a\r\nb");
  EXPECT_EQ(qm->toPlainText(), QStringLiteral("a\nb"));
}

TEST_F(WidgetSetTest, ListBoxSelectsTheItemClicked) {
  auto* list = add<TListBox>(10, 10, 150, 120);
  for (const char* s : {"alpha", "beta", "gamma"}) list->Items().Add(s);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  settle();
  const TRect r = list->ItemRect(1);
  // An offset of 2 is added to each coordinate of ItemRect's corner, then a few more pixels to
  // land inside item 1. The scaled test below uses the same offset of 2.
  QTest::mouseClick(widget_of(*list), Qt::LeftButton, {}, QPoint(r.Left + 2 + 5, r.Top + 2 + 2));
  EXPECT_EQ(list->ItemIndex(), 1);
  // EXPECT_GE allows OnClick to fire more than once for a single mouse click.
  EXPECT_GE(clicks, 1);
}

// With a larger application font the controls keep their design geometry and the
// widgets grow: edges scaled one by one, text measured back in design pixels, clicks and
// painting in the scaled places. A form on screen takes a new font as it comes.
TEST_F(WidgetSetTest, ControlsGrowWithTheApplicationFont) {
  auto* button = add<TButton>(10, 10, 75, 22);
  button->SetCaption("Change All");
  auto* list = add<TListBox>(10, 40, 150, 120);
  for (const char* s : {"alpha", "beta", "gamma", "delta"}) list->Items().Add(s);
  form->Show();
  settle();
  auto* qb = widget_of<QPushButton>(*button);
  ASSERT_NE(qb, nullptr);
  EXPECT_EQ(qb->geometry(), QRect(10, 10, 75, 22));
  EXPECT_EQ(QFontInfo(qb->font()).pixelSize(), 11);
  // The caption's width is measured at the default scale so it can be compared after scaling.
  const int design_width = WidgetSet().TextWidth(button->Font(), "Change All");
  {
    const ScopedAppFont font(18);  // 24 pixels: twice Qt's default
    settle();
    // With a scale of 2.0, every edge doubles: (10, 10, 75, 22) becomes (20, 20, 150, 44), and the
    // 11-pixel font becomes 22.
    EXPECT_DOUBLE_EQ(ui_scale(), 2.0);
    EXPECT_EQ(qb->geometry(), QRect(20, 20, 150, 44));
    EXPECT_EQ(QFontInfo(qb->font()).pixelSize(), 22);
    EXPECT_EQ(qb->font().family(), dialog_face());  // "Sans Serif" names no face
    // The form's window is its client size doubled.
    EXPECT_EQ(widget_of(*form)->size(), QSize(2 * form->ClientWidth(), 2 * form->ClientHeight()));
    // The same text measures about as wide in design pixels at either scale.
    EXPECT_NEAR(WidgetSet().TextWidth(button->Font(), "Change All"), design_width, design_width / 8 + 1);
    // ScreenSize reports the primary screen's width converted back to design pixels by to_design.
    EXPECT_EQ(WidgetSet().ScreenSize().X, to_design(QGuiApplication::primaryScreen()->geometry().width()));
    // A click in the middle of the third item's scaled place selects it.
    const TRect r = list->ItemRect(2);
    QTest::mouseClick(widget_of(*list), Qt::LeftButton, {},
                      QPoint(2 * (r.Left + 2 + 10), 2 * (r.Top + 2) + r.Height()));
    EXPECT_EQ(list->ItemIndex(), 2);
    // New windows and controls come at the scale too.
    auto* late = add<TButton>(100, 10, 75, 22);
    // A button added while scaled, at (100, 10, 75, 22), comes up at (200, 20, 150, 44).
    EXPECT_EQ(widget_of(*late)->geometry(), QRect(200, 20, 150, 44));
  }
  // Once ScopedAppFont has gone out of scope, settle brings the button back to its design geometry
  // and its 11-pixel font.
  settle();
  EXPECT_EQ(qb->geometry(), QRect(10, 10, 75, 22));
  EXPECT_EQ(QFontInfo(qb->font()).pixelSize(), 11);
}

// An application font that names a face is the dialogs' face, and a wider face than the
// classic one gets the room it needs even in a form of fixed sizes: a label made just
// wide enough for its caption in the classic face shows it whole.
TEST_F(WidgetSetTest, ControlsTakeTheApplicationsFaceWithRoomForIt) {
  auto* label = add<TLabel>(10, 10, 10, 13);
  label->SetAutoSize(false);
  label->SetCaption("Configuration File in Application's Directory");
  // Before the face changes, the label is made one pixel wider than its caption measured in the
  // classic face.
  label->SetWidth(WidgetSet().TextWidth(label->Font(), label->Caption()) + 1);
  form->Show();
  settle();
  // The face is given with a size of 0; the expectations below show the size staying at 11 pixels
  // while only the family changes.
  const ScopedAppFont font(0, QStringLiteral("DejaVu Sans"));
  settle();
  auto* ql = widget_of<QLabel>(*label);
  ASSERT_NE(ql, nullptr);
  EXPECT_EQ(QFontInfo(ql->font()).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(QFontInfo(ql->font()).pixelSize(), 11);  // the application's size: 9 points
  EXPECT_GT(ui_scale(), 1.05);                       // DejaVu Sans sets wider than the classic face
  // The widget must be at least as wide as the caption set in the new face. The scale above 1.05
  // gives it that room, even though the label's design width was fixed.
  EXPECT_GE(ql->width(), QFontMetrics(ql->font()).horizontalAdvance(ql->text()));
}

// A list box the control paints is a list of its items to assistive tools, and takes
// its keys with their modifiers.
TEST_F(WidgetSetTest, ListBoxShowsItsItemsToAssistiveToolsAndTakesKeys) {
  auto* list = add<TListBox>(10, 10, 150, 120);
  for (const char* s : {"alpha", "beta", "gamma"}) list->Items().Add(s);
  std::vector<std::pair<std::uint16_t, bool>> keys;  // key, with Ctrl
  list->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState shift) {
    keys.emplace_back(key, shift.Contains(ssCtrl));
  };
  form->Show();
  settle();
  QWidget* w = widget_of(*list);
  // The interface exposes each item as a ListItem child whose Name is the item's text. It follows
  // the selection and picks up items added after it was created.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::List);
  ASSERT_EQ(iface->childCount(), 3);
  QStringList names;
  for (int i = 0; i < iface->childCount(); ++i) {
    EXPECT_EQ(iface->child(i)->role(), QAccessible::ListItem);
    EXPECT_EQ(iface->indexOfChild(iface->child(i)), i);
    names << iface->child(i)->text(QAccessible::Name);
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
  list->SetItemIndex(1);
  EXPECT_TRUE(iface->child(1)->state().selected);
  EXPECT_FALSE(iface->child(0)->state().selected);
  list->Items().Add("delta");
  EXPECT_EQ(iface->childCount(), 4);
  EXPECT_EQ(iface->child(3)->text(QAccessible::Name), QStringLiteral("delta"));

  // Space with no modifier and Ctrl+Down reach OnKeyDown as VK_SPACE and VK_DOWN, with the Ctrl
  // flag set only on the second.
  QTest::keyClick(w, Qt::Key_Space);
  QTest::keyClick(w, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(keys, (std::vector<std::pair<std::uint16_t, bool>>{{VK_SPACE, false}, {VK_DOWN, true}}));
}

TEST_F(WidgetSetTest, PageControlTabsSwitchPages) {
  auto* pages = add<TPageControl>(10, 10, 300, 200);
  // Each sheet is owned by the form but placed in the page control by SetPageControl; the order
  // they are added in gives the tab order.
  auto* one = new TTabSheet(form);
  one->SetPageControl(pages);
  one->SetCaption("One");
  auto* two = new TTabSheet(form);
  two->SetPageControl(pages);
  two->SetCaption("Two");
  pages->SetActivePage(one);
  form->Show();
  settle();
  auto* tabs = widget_of(*pages)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Two"));
  // Clicking the middle of tab 1 makes sheet two the active page, shows its widget and hides sheet
  // one's.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(pages->ActivePage(), two);
  EXPECT_TRUE(widget_of(*two)->isVisible());
  EXPECT_FALSE(widget_of(*one)->isVisible());
}

TEST_F(WidgetSetTest, ModalFormRunsUntilItsButtonIsClicked) {
  auto* ok = add<TBitBtn>(10, 10, 75, 25);
  ok->SetKind(bkOK);
  // ShowModal returns only once the form closes, so the click is queued with later before the
  // call. bkOK makes the button end the form with mrOk.
  later([&] { QTest::mouseClick(widget_of(*ok), Qt::LeftButton); });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_FALSE(widget_of(*form)->isVisible());
}

TEST_F(WidgetSetTest, CloseBoxAsksTheForm) {
  bool asked = false;
  // Setting can to false vetoes a close from the window's close box, so both the form and its
  // widget stay visible.
  form->OnCloseQuery = [&](TObject*, bool& can) {
    asked = true;
    can = false;
  };
  form->Show();
  settle();
  widget_of(*form)->close();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(widget_of(*form)->isVisible());
}

TEST_F(WidgetSetTest, MessageBoxAnswersWithTheButtonClicked) {
  // This runs inside MessageBox's modal loop: it checks the box's text and clicks No, which
  // MessageBox returns as mrNo.
  later([&] {
    auto* box = qobject_cast<QMessageBox*>(ws->active_modal());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Save?"));
    box->button(QMessageBox::No)->click();
  });
  TMessageBoxRequest request;
  request.Text = "Save?";
  request.Buttons = {mbYes, mbNo, mbCancel};
  EXPECT_EQ(WidgetSet().MessageBox(request), mrNo);
}

TEST_F(WidgetSetTest, TimersTickInTheEventLoop) {
  TTimer timer(nullptr);
  timer.SetInterval(5);
  int ticks = 0;
  // The handler turns the timer off on the second tick. wait_for checks for ticks == 2, and the
  // count is printed if that never happens.
  timer.OnTimer = [&](TObject*) {
    if (++ticks == 2) timer.SetEnabled(false);
  };
  ASSERT_TRUE(wait_for([&] { return ticks == 2; })) << "ticks: " << ticks;
}

TEST_F(WidgetSetTest, TextIsMeasuredWithTheControlsFont) {
  TFont font;
  // Width depends on the glyphs, so four W's measure wider than four i's, and empty text measures
  // 0. A 16-point font is taller than a default TFont.
  EXPECT_GT(WidgetSet().TextWidth(font, "WWWW"), WidgetSet().TextWidth(font, "iiii"));
  EXPECT_EQ(WidgetSet().TextWidth(font, ""), 0);
  TFont big;
  big.SetSize(16);
  EXPECT_GT(WidgetSet().TextHeight(big), WidgetSet().TextHeight(font));
}

TEST_F(WidgetSetTest, LabelAcceleratorFocusesItsControl) {
  auto* edit = add<TEdit>(100, 10, 120, 21);
  auto* other = add<TEdit>(100, 40, 120, 21);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 80, 16);
  label->SetCaption("&Word:");
  label->SetFocusControl(edit);
  form->Show();
  settle();
  // The form must be the active window to receive the Alt shortcut. Focus starts on the other
  // edit, so moving to edit shows the accelerator worked.
  QApplication::setActiveWindow(widget_of(*form));
  other->SetFocus();
  settle();
  // Alt+W matches the & before W in the caption and focuses the label's FocusControl; the QLabel
  // still shows the & in its text.
  QTest::keyClick(widget_of(*form), Qt::Key_W, Qt::AltModifier);
  settle();
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(widget_of<QLabel>(*label)->text(), QStringLiteral("&Word:"));
}

// A help request shows the topic's own page, else the help file's page, else nothing.
TEST_F(WidgetSetTest, HelpShowsTheTopicsPageOrTheFilesPageOrNothing) {
  lx::testing::TempDir dir;
  const auto page = [&](const std::string& name, const std::string& title) {
    std::ofstream(dir.file(name)) << "<html><head><title>" << title << "</title></head><body>x</body></html>";
  };
  const auto shown_title = [&]() -> QString {
    QWidget* w = ws->help_window();
    return w && w->isVisible() ? w->windowTitle() : QString();
  };
  // According to the expectations, app.hlp leads to app-<context>.html and then to app.html in the
  // same folder. With neither page present, no help window is created.
  Application().HelpFile = dir.file("app.hlp");
  Application().HelpContext(7);
  EXPECT_EQ(ws->help_window(), nullptr);  // no page at all: nothing shown
  page("app.html", "Contents");
  page("app-100.html", "Topic 100");
  Application().HelpContext(100);
  EXPECT_EQ(shown_title(), QStringLiteral("Topic 100"));
  // Context 7 has no page of its own, so the file's page, titled Contents, is shown instead.
  Application().HelpContext(7);
  EXPECT_EQ(shown_title(), QStringLiteral("Contents"));
  // Escape closes the help window.
  QWidget* help = ws->help_window();
  QApplication::setActiveWindow(help);
  help->setFocus();
  QTest::keyClick(help, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
}

// The spell dialog's page ships with the programs' data, where the default help file
// name finds it.
TEST_F(WidgetSetTest, TheSpellDialogsHelpPageIsFoundWithTheProgramsData) {
  Application().set_exe_name(std::string());  // this program, wherever an earlier test put it
  Application().HelpFile = "lxspell.hlp";
  // Context 100 finds the shipped page of the spell dialog, whose title is Spell Check Help.
  Application().HelpContext(100);
  ASSERT_NE(ws->help_window(), nullptr);
  EXPECT_EQ(ws->help_window()->windowTitle(), QStringLiteral("Spell Check Help"));
}

}  // namespace
}  // namespace lx::qt::test
