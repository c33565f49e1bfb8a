/*
 * Tests control behaviour on the UiTest fixture: accelerator parsing, client coordinates through
 * borders, alignment order, which input reaches a control, tab order and focus, font inheritance,
 * the peers told of window changes, message handles, context help, errors escaping events, and
 * storing a form as text. Controls are created with their form as owner, and posted input is
 * handled when the queue is processed.
 */
#include <gtest/gtest.h>

#include "host/core/stored_forms.h"
#include "ui_fixture.h"

namespace lx {
namespace {

using testing::UiTest;
using V = std::vector<std::string>;

TEST(Accelerators, MarkedCharacterOfACaption) {
  struct Case {
    const char* caption;
    char hotkey;
    const char* shown;
  } cases[] = {
      {"&Change All", 'C', "Change All"}, {"C&hange", 'h', "Change"},      {"Fish && &Chips", 'C', "Fish & Chips"},
      {"No hotkey", 0, "No hotkey"},      {"Trailing &", 0, "Trailing &"}, {"&&", 0, "&"},
  };
  // The hotkey is the character after a single "&", kept in its case. "&&" is a literal ampersand,
  // and a trailing "&" marks nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(GetHotkey(c.caption), c.hotkey) << c.caption;
    EXPECT_EQ(StripHotkey(c.caption), c.shown) << c.caption;
  }
  // Accelerator matching ignores case, so 'c' matches "&Change All".
  EXPECT_TRUE(IsAccel('c', "&Change All"));
  EXPECT_TRUE(IsAccel('\xE9', "&\xC9t\xE9"));  // accented letters match without regard to case
  EXPECT_FALSE(IsAccel('h', "&Change All"));
}

TEST_F(UiTest, ClientCoordinatesRunThroughEveryParentAndBorder) {
  TForm form(nullptr);
  form.SetBounds(100, 50, 400, 300);
  TPanel* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 200, 100);
  TMemo* memo = new TMemo(&form);
  memo->SetParent(panel);
  memo->SetBounds(5, 6, 120, 80);
  memo->SetScrollBars(ssVertical);
  // X adds the form's left 100, its 4-pixel left offset, the panel's 10, the memo's 5 and its
  // 2-pixel border. Y adds 50, the form's 24-pixel top offset, 20, 6 and 2. The panel adds no
  // border of its own.
  EXPECT_EQ(memo->ClientOrigin(), (TPoint{100 + 4 + 10 + 5 + 2, 50 + 24 + 20 + 6 + 2}));
  // Width loses 2 pixels of border on each side and 16 for the vertical scroll bar. Height loses
  // only the borders, as there is no horizontal bar.
  EXPECT_EQ(memo->ClientWidth(), 120 - 4 - 16);
  EXPECT_EQ(memo->ClientHeight(), 80 - 4);
  EXPECT_EQ(memo->ScreenToClient(memo->ClientToScreen({7, 9})), (TPoint{7, 9}));
}

TEST_F(UiTest, AlignedChildrenShareTheParentInOrder) {
  TForm form(nullptr);
  // bsNone makes the client area the full 441 by 453.
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 441, 453);
  auto add = [&](TAlign align, int size) {
    auto* p = new TPanel(&form);
    p->SetParent(&form);
    p->SetBounds(0, 0, size, size);
    p->SetAlign(align);
    return p;
  };
  // Alignment follows the order of adding. The top panel takes rows 0-129 and the first bottom
  // panel 434-453. The second bottom panel stacks above it at 418-434. The left panel takes
  // columns 0-50 of what lies between, and the client panel fills the rest.
  TPanel* top = add(alTop, 129);
  TPanel* status = add(alBottom, 19);
  TPanel* bar = add(alBottom, 16);
  TPanel* left = add(alLeft, 50);
  TPanel* rest = add(alClient, 1);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 441, 129}));
  EXPECT_EQ(status->BoundsRect(), (TRect{0, 434, 441, 453}));
  EXPECT_EQ(bar->BoundsRect(), (TRect{0, 418, 441, 434}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 129, 50, 418}));
  EXPECT_EQ(rest->BoundsRect(), (TRect{50, 129, 441, 418}));

  int resized = 0;
  rest->OnResize = [&](TObject*) { ++resized; };
  // Growing the form by 47 moves the bottom panels down and stretches the client panel to 418 + 47
  // = 465, firing its OnResize once.
  form.SetHeight(500);
  EXPECT_EQ(rest->BoundsRect(), (TRect{50, 129, 441, 465}));
  EXPECT_EQ(resized, 1);
  // A hidden aligned control gives up its space, so the client panel rises to 0.
  top->SetVisible(false);
  EXPECT_EQ(rest->Top(), 0);
  top->SetHeight(10);  // an aligned control keeps its place among the others
  top->SetVisible(true);
  // Shown again at height 10, top still comes first, so rest starts at 10.
  EXPECT_EQ(rest->Top(), 10);
}

TEST_F(UiTest, HiddenDisabledAndBlockedControlsIgnoreInput) {
  TForm form(nullptr);
  TPanel panel(&form);
  panel.SetParent(&form);
  TButton button(&form);
  button.SetParent(&panel);
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };

  ws.post_click(button);  // the form is not shown
  ws.process_all();
  form.Show();
  panel.SetEnabled(false);
  ws.post_click(button);
  ws.process_all();
  panel.SetEnabled(true);
  button.SetVisible(false);
  ws.post_click(button);
  ws.process_all();
  button.SetVisible(true);
  ws.post_click(button);
  ws.process_all();
  EXPECT_EQ(clicks, 1);
  // Three posted clicks are dropped: before showing, under the disabled panel, and on the hidden
  // button. Only the fourth reaches OnClick.
  EXPECT_EQ(ws.dropped_input, 3);
  button.Click();  // a click from code is not input
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, TabOrderAndAcceleratorsMoveTheFocus) {
  TForm form(nullptr);
  TLabel label(&form);
  label.SetParent(&form);
  label.SetCaption("&Replace With:");
  TEdit a(&form), b(&form), c(&form);
  for (TEdit* e : {&a, &b, &c}) e->SetParent(&form);
  TButton go(&form);
  go.SetParent(&form);
  go.SetCaption("&Go");
  int goes = 0;
  go.OnClick = [&](TObject*) { ++goes; };
  label.SetFocusControl(&c);
  // Moving c to tab order 0 pushes a, which was first, to 1.
  c.SetTabOrder(0);
  EXPECT_EQ(a.TabOrder(), 1);
  b.SetEnabled(false);

  form.Show();
  // Showing focuses the first control in tab order, c.
  EXPECT_EQ(form.ActiveControl(), &c);
  ws.post_key(c, VK_TAB);
  ws.process_all();
  EXPECT_EQ(form.ActiveControl(), &a);
  ws.post_key(a, VK_TAB);  // b is disabled
  ws.process_all();
  EXPECT_EQ(form.ActiveControl(), &go);
  // Shift+Tab from go goes back past the disabled b to a.
  ws.post_key(go, VK_TAB, TShiftState{ssShift});
  ws.process_all();
  EXPECT_EQ(form.ActiveControl(), &a);

  ws.post_accelerator(form, 'r');  // the label focuses its control
  ws.post_accelerator(form, 'G');  // a button is pressed
  ws.post_accelerator(form, 'x');  // nothing
  ws.process_all();
  // The accelerators are handled in order: 'r' moves focus to c, upper-case 'G' clicks go since
  // matching ignores case, and 'x' matches no caption.
  EXPECT_EQ(form.ActiveControl(), &c);
  EXPECT_EQ(goes, 1);

  // Focusing a disabled control throws EInvalidOperation.
  EXPECT_THROW(b.SetFocus(), EInvalidOperation);
  // Clears the label's link to c; c is destroyed before the label at the end of the scope, as
  // locals go in reverse order.
  label.SetFocusControl(nullptr);
}

TEST_F(UiTest, ALabelForgetsAFreedFocusControlAndSizesToItsCaption) {
  TForm form(nullptr);
  TLabel* label = new TLabel(&form);
  label->SetParent(&form);
  auto* edit = new TEdit(&form);
  label->SetFocusControl(edit);
  delete edit;
  // Freeing the focus control resets the label's link to null.
  EXPECT_EQ(label->FocusControl(), nullptr);
  label->SetCaption("&Suggestions:");
  EXPECT_EQ(label->Width(), 12 * 6);  // the shown text, without the "&"
  EXPECT_EQ(label->Height(), 13);
}

TEST_F(UiTest, ChildrenFollowTheirParentsFontUntilGivenTheirOwn) {
  TForm form(nullptr);
  TEdit plain(&form), own(&form);
  plain.SetParent(&form);
  own.SetParent(&form);
  // Changing the control's own font clears ParentFont.
  own.Font().SetName("Courier New");
  EXPECT_FALSE(own.ParentFont());
  form.Font().SetSize(10);
  // plain still follows the form and picks up size 10, while own keeps 8.
  EXPECT_EQ(plain.Font().Size(), 10);
  EXPECT_EQ(plain.Height(), 13 + 2 + 8);  // an edit keeps one line of its font high
  EXPECT_EQ(own.Font().Size(), 8);
  EXPECT_EQ(form.Canvas().TextWidth("abcd"), 4 * 7);  // the form's canvas measures in its font
  own.SetParentFont(true);
  // Setting ParentFont back takes the form's font again, its name included.
  EXPECT_EQ(own.Font().Name(), form.Font().Name());
}

// A peer that logs what it is told.
class LogPeer : public TControlPeer {
 public:
  // The peer holds references to the control and the log, so both must outlive it, and its
  // destructor still reads the control's name.
  LogPeer(TControl& control, V& log) : control_(control), log_(log) { log_.push_back("create " + control.Name()); }
  ~LogPeer() override { log_.push_back("destroy " + control_.Name()); }
  // Only caption and enabled changes are logged; other kinds of change are ignored.
  void Changed(TPeerChange what) override {
    if (what == TPeerChange::Caption) log_.push_back(control_.Name() + " caption " + control_.Caption());
    if (what == TPeerChange::Enabled) log_.push_back(control_.Name() + " enabled " + (control_.Enabled() ? "1" : "0"));
  }
  // Logs each replacement as start, removed count and inserted text.
  void TextReplaced(int start, int removed, std::string_view inserted) override {
    log_.push_back(control_.Name() + " replaced " + std::to_string(start) + "," + std::to_string(removed) + " " +
                   std::string(inserted));
  }

 private:
  TControl& control_;
  V& log_;
};

TEST_F(UiTest, PeersAreMadeWithTheWindowAndToldOfEveryChange) {
  // log is declared before form, so it is still alive when form is destroyed at the end of the
  // test and the remaining peers log their destroy lines after the check.
  V log;
  // Every control's peer is a LogPeer writing into log.
  ws.peer_factory = [&](TControl& c) { return std::make_unique<LogPeer>(c, log); };
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form");
  auto* button = new TButton(form.get());
  button->SetName("OK");
  button->SetParent(form.get());
  button->SetCaption("before");  // no window yet: no peer to tell
  auto* memo = new TMemo(form.get());
  memo->SetName("Memo");
  memo->SetParent(form.get());
  memo->SetText("ab cd");

  // Showing creates the windows. The form's peer comes first, then its children's in the order
  // they were parented. Changes made before then are not logged.
  form->Show();
  button->SetCaption("&OK");
  button->SetEnabled(false);
  memo->SetSel(3, 5);
  // The selection 3..5 covers "cd", so 2 characters are removed at 3, and the LF is stored as CR
  // LF.
  memo->ReplaceSelection("x\ny");
  auto* late = new TLabel(form.get());
  late->SetName("Late");
  // Parenting a control to a shown form creates its peer at once.
  late->SetParent(form.get());
  // Deleting the button destroys its peer.
  delete button;
  EXPECT_EQ(log, (V{"create Form", "create OK", "create Memo", "OK caption &OK", "OK enabled 0",
                    "Memo replaced 3,2 x\r\ny", "create Late", "destroy OK"}));
}

TEST_F(UiTest, WindowsAnswerMessagesThroughTheirHandles) {
  TEdit loose(nullptr);
  // A control with no parent has no window, and asking for its handle throws.
  EXPECT_FALSE(loose.HandleAllocated());
  EXPECT_THROW(loose.Handle(), EInvalidOperation);

  auto form = std::make_unique<TForm>(nullptr);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetText("hello");
  const THandle h = edit->Handle();  // creates the form's window too
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(FindControl(h), edit);
  // 5 is the length of "hello".
  EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 5);
  // A posted message waits in the queue, so the text changes only when messages are processed.
  EXPECT_TRUE(PostMessage(h, WM_SETTEXT, 0, LPARAM("posted")));
  EXPECT_EQ(edit->Text(), "hello");
  Application().ProcessMessages();
  EXPECT_EQ(edit->Text(), "posted");

  EXPECT_TRUE(PostMessage(h, WM_SETTEXT, 0, LPARAM("late")));
  delete edit;
  Application().ProcessMessages();  // the window has gone: nothing happens
  // After the window is freed, its old handle answers 0 and refuses posts.
  EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(PostMessage(h, WM_SETTEXT, 0, 0));
}

TEST_F(UiTest, ContextHelpComesFromTheNearestHelpContext) {
  Application().HelpFile = "lxspell.hlp";
  TForm form(nullptr);
  form.SetBorderIcons(TBorderIcons{biSystemMenu, biHelp});
  TPanel panel(&form);
  panel.SetParent(&form);
  panel.HelpContext = 800;
  TButton inner(&form), own(&form);
  inner.SetParent(&panel);
  own.SetParent(&panel);
  own.HelpContext = 816;
  form.Show();
  // inner has no HelpContext, so its request takes the panel's 800. own uses its 816 whether asked
  // through a help request or F1.
  ws.post_help(inner);
  ws.post_help(own);
  ws.post_key(own, VK_F1);
  ws.process_all();
  ASSERT_EQ(ws.help.size(), 3u);
  EXPECT_EQ(ws.help[0].file, "lxspell.hlp");
  EXPECT_EQ(ws.help[0].context, 800);
  EXPECT_EQ(ws.help[1].context, 816);
  EXPECT_EQ(ws.help[2].context, 816);
}

TEST_F(UiTest, AnErrorEscapingAnEventIsShownAndTheProgramGoesOn) {
  TForm form(nullptr);
  TButton bad(&form), good(&form);
  bad.SetParent(&form);
  good.SetParent(&form);
  bad.OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  int goods = 0;
  good.OnClick = [&](TObject*) { ++goods; };
  form.Show();
  ws.post_click(bad);
  ws.post_click(good);
  ws.process_all();
  // The escaped error is shown once as an error message with only an OK button and a full stop
  // added to its text. The next click is still handled.
  ASSERT_EQ(ws.messages.size(), 1u);
  EXPECT_EQ(ws.messages[0].request.Text, "'x' is not a valid integer value.");
  EXPECT_EQ(ws.messages[0].request.Caption, "Demo");
  EXPECT_EQ(ws.messages[0].request.Type, mtError);
  EXPECT_EQ(ws.messages[0].request.Buttons, TMsgDlgButtons{mbOK});
  EXPECT_EQ(goods, 1);
  EXPECT_THROW(bad.Click(), EConvertError);  // a call from code passes the error on
}

TEST_F(UiTest, AFormIsStoredWithItsControlsNestedInTheirParents) {
  register_ui_classes();
  TForm form(nullptr);
  form.SetName("Dialog");
  form.SetCaption("Spell Check");
  form.SetBorderStyle(bsDialog);
  auto* label = new TLabel(&form);
  label->SetName("ActionLabel");
  label->SetParent(&form);
  label->SetCaption("&Replace With:");
  auto* edit = new TEdit(&form);
  edit->SetName("WordEdit");
  edit->SetParent(&form);
  edit->SetText("teh");
  label->SetFocusControl(edit);
  auto* pages = new TPageControl(&form);
  pages->SetName("Pages");
  pages->SetParent(&form);
  auto* sheet = new TTabSheet(&form);
  sheet->SetName("Sheet1");
  sheet->SetCaption("Noun");
  // The sheet joins pages through SetPageControl, not SetParent.
  sheet->SetPageControl(pages);
  auto* ok = new TButton(&form);
  ok->SetName("OK");
  ok->SetParent(sheet);
  ok->SetDefault(true);
  ok->ModalResult = mrOk;
  const std::string text = ComponentToText(form);

  // The copy is read without an owner and held by copy, so it is freed at the end of the test.
  std::unique_ptr<TComponent> copy(ComponentFromText(text, nullptr));
  auto* read = dynamic_cast<TForm*>(copy.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Caption(), "Spell Check");
  EXPECT_EQ(read->BorderStyle(), bsDialog);
  auto* read_label = dynamic_cast<TLabel*>(read->FindComponent("ActionLabel"));
  auto* read_edit = dynamic_cast<TEdit*>(read->FindComponent("WordEdit"));
  auto* read_pages = dynamic_cast<TPageControl*>(read->FindComponent("Pages"));
  auto* read_ok = dynamic_cast<TButton*>(read->FindComponent("OK"));
  ASSERT_TRUE(read_label && read_edit && read_pages && read_ok);
  // The focus control link points to the read copy's own edit, found by name.
  EXPECT_EQ(read_label->FocusControl(), read_edit);
  EXPECT_EQ(read_edit->Text(), "teh");
  ASSERT_EQ(read_pages->PageCount(), 1);
  // The button read back sits on the first page of the read page control.
  EXPECT_EQ(read_ok->Parent(), read_pages->Pages(0));
  EXPECT_EQ(read_ok->ModalResult, mrOk);
  // Writing the copy gives the same text, so storing and reading back lose nothing.
  EXPECT_EQ(ComponentToText(*read), text);
  // Both labels' links are cleared before copy and form are destroyed.
  label->SetFocusControl(nullptr);
  read_label->SetFocusControl(nullptr);
}

}  // namespace
}  // namespace lx
