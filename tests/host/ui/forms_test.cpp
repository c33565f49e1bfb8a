#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lx {
namespace {

using testing::UiTest;
using V = std::vector<std::string>;

// A main window with a name edit and two buttons; "Ask" opens a modal dialog that
// refuses to close with OK while its answer is empty.
class TwoForms : public UiTest {
 protected:
  TwoForms() {
    main->SetCaption("Main");
    name->SetParent(main.get());
    greet->SetParent(main.get());
    greet->SetCaption("&Greet");
    greet->OnClick = [this](TObject*) { MessageDlg("Hello, " + std::string(name->Text()), mtInformation, {mbOK}); };
    ask->SetParent(main.get());
    ask->SetCaption("&Ask");
    ask->OnClick = [this](TObject*) {
      const TModalResult r = dialog->ShowModal();
      MessageDlg("Dialog said " + std::to_string(r) + ": " + std::string(answer->Text()), mtInformation, {mbOK});
    };

    dialog->SetCaption("Ask");
    dialog->SetBorderStyle(bsDialog);
    answer->SetParent(dialog);
    ok->SetParent(dialog);
    ok->SetKind(bkOK);
    cancel->SetParent(dialog);
    cancel->SetKind(bkCancel);
    dialog->OnCloseQuery = [this](TObject*, bool& can_close) {
      if (dialog->ModalResult() == mrOk && answer->Text().empty()) {
        MessageDlg("Please answer", mtWarning, {mbOK});
        can_close = false;
      }
    };
  }

  std::unique_ptr<TForm> main = std::make_unique<TForm>(nullptr);
  TEdit* name = new TEdit(main.get());
  TButton* greet = new TButton(main.get());
  TButton* ask = new TButton(main.get());
  TForm* dialog = new TForm(main.get());
  TEdit* answer = new TEdit(dialog);
  TBitBtn* ok = new TBitBtn(dialog);
  TBitBtn* cancel = new TBitBtn(dialog);
};

TEST_F(TwoForms, ModalAndModelessFormsRunOnPostedInput) {
  main->Show();
  ws.post_text(*name, "Ann");
  ws.post_click(*greet);
  ws.on_modal([this](TCustomForm& form) {
    EXPECT_EQ(&form, dialog);
    EXPECT_TRUE(main->blocked_by_modal());
    ws.post_click(*greet);  // the main window takes no input meanwhile
    ws.post_click(*ok);     // refused: no answer yet
    ws.post_text(*answer, "42");
    ws.post_click(*ok);
  });
  ws.post_click(*ask);
  ws.process_all();

  EXPECT_EQ(message_texts(), (V{"Hello, Ann", "Please answer", "Dialog said 1: 42"}));
  EXPECT_EQ(ws.messages[1].request.Type, mtWarning);
  EXPECT_EQ(ws.messages[1].request.Caption, "Warning");
  EXPECT_EQ(ws.modal_forms, V{"Ask"});
  EXPECT_EQ(ws.dropped_input, 1);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(main->blocked_by_modal());
  EXPECT_TRUE(main->Active());
  EXPECT_EQ(main->ActiveControl(), ask);
}

TEST_F(TwoForms, EscapeTheCloseBoxAndCancelEndAModalFormWithCancel) {
  main->Show();
  const std::vector<std::function<void()>> ways = {
      [this] { ws.post_key(*answer, VK_ESCAPE); },
      [this] { ws.post_close(*dialog); },
      [this] { ws.post_click(*cancel); },
  };
  for (const auto& way : ways) {
    ws.on_modal([&](TCustomForm&) { way(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(dialog->Visible());
  }
  // Enter presses the default button.
  ws.on_modal([this](TCustomForm&) { ws.post_text(*answer, "yes\n"); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
}

TEST_F(TwoForms, AModalLoopWithNothingScriptedFailsInsteadOfHanging) {
  main->Show();
  EXPECT_THROW(dialog->ShowModal(), EHostFault);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->Modal());
  EXPECT_FALSE(main->blocked_by_modal());
  EXPECT_THROW(main->ShowModal(), EInvalidOperation);  // already visible
}

TEST_F(UiTest, CloseAsksOnCloseQueryThenOnCloseDecides) {
  auto* form = new TForm(nullptr);
  const std::weak_ptr<char> alive = form->alive_token();
  std::vector<std::string> log;
  bool allow = false;
  TCloseAction action = caHide;
  form->OnCloseQuery = [&](TObject*, bool& can) {
    log.push_back("query");
    can = allow;
  };
  form->OnClose = [&](TObject*, TCloseAction& a) {
    log.push_back("close");
    a = action;
  };
  form->OnHide = [&](TObject*) { log.push_back("hide"); };
  form->Show();

  form->Close();  // refused
  allow = true;
  action = caNone;
  form->Close();  // kept open by OnClose
  EXPECT_TRUE(form->Visible());
  action = caHide;
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(log, (V{"query", "query", "close", "query", "close", "hide"}));

  // Freed only once the event that closed it is over.
  form->Show();
  action = caFree;
  ws.post_close(*form);
  ws.post([&] { EXPECT_FALSE(alive.expired()); });
  Application().ProcessMessages();
  EXPECT_FALSE(alive.expired());
  Application().ProcessMessages();
  EXPECT_TRUE(alive.expired());
}

TEST_F(UiTest, ReleaseFreesAfterTheCurrentEventAndItsOwnerForgetsIt) {
  TComponent owner(nullptr);
  auto* form = new TForm(&owner);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->OnClick = [&](TObject*) {
    form->Release();
    EXPECT_EQ(owner.ComponentCount(), 1);  // still there while its button's event runs
  };
  form->Show();
  ws.post_click(*button);
  ws.process_all();
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(Screen().FormCount(), 0);
}

TEST_F(UiTest, ActivationFollowsShowingHidingAndTheUser) {
  std::vector<std::string> log;
  TForm a(nullptr), b(nullptr);
  a.SetCaption("A");
  b.SetCaption("B");
  for (TForm* f : {&a, &b}) {
    f->OnActivate = [&log, f](TObject*) { log.push_back("activate " + f->Caption()); };
    f->OnDeactivate = [&log, f](TObject*) { log.push_back("deactivate " + f->Caption()); };
  }
  TEdit first(&a), second(&a);
  first.SetParent(&a);
  second.SetParent(&a);
  first.OnExit = [&](TObject*) { log.push_back("exit first"); };
  second.OnEnter = [&](TObject*) { log.push_back("enter second"); };

  a.Show();
  EXPECT_EQ(a.ActiveControl(), &first);  // the first control in tab order takes the focus
  b.Show();
  ws.post_activate(a);
  ws.post_focus(second);
  ws.process_all();
  EXPECT_TRUE(second.Focused());
  a.Hide();
  EXPECT_EQ(Screen().ActiveForm(), &b);
  EXPECT_EQ(log, (V{"activate A", "deactivate A", "activate B", "deactivate B", "activate A", "exit first",
                    "enter second", "deactivate A", "activate B"}));
  a.Show();
  EXPECT_EQ(a.ActiveControl(), &second);  // kept while hidden
}

// An edit that hands the focus to another control when it is destroyed, as a toolkit
// moves the focus away from a widget taken down.
class FocusHandedOn : public TEdit {
 public:
  FocusHandedOn(TComponent* owner, TWinControl* to) : TEdit(owner), to_(to) {}
  ~FocusHandedOn() override {
    if (to_->CanFocus()) to_->SetFocus();
  }

 private:
  TWinControl* to_;
};

// A form being destroyed does not become the active form again when one of its controls
// takes the focus while the others go: the screen would keep a form that is freed.
TEST_F(UiTest, AFormBeingDestroyedDoesNotBecomeActiveAgain) {
  TForm other(nullptr);
  other.Show();
  auto form = std::make_unique<TForm>(nullptr);
  TEdit* stays = make_control<TEdit>(form.get(), form.get());
  (new FocusHandedOn(form.get(), stays))->SetParent(form.get());  // destroyed first
  form->Show();
  other.BringToFront();
  ASSERT_EQ(Screen().ActiveForm(), &other);
  form.reset();
  EXPECT_EQ(Screen().ActiveForm(), &other);
  EXPECT_EQ(Screen().FormCount(), 1);
}

TEST_F(UiTest, FramesClientSizesAndPlacement) {
  ws.set_screen_size(800, 600);
  struct Case {
    TBorderStyle style;
    int width, height;  // for a client area of 386 x 157
  } cases[] = {{bsSizeable, 394, 185}, {bsDialog, 394, 185}, {bsToolWindow, 392, 179}, {bsNone, 386, 157}};
  for (const Case& c : cases) {
    TForm form(nullptr);
    form.SetBorderStyle(c.style);
    form.SetClientWidth(386);
    form.SetClientHeight(157);
    EXPECT_EQ(form.Width(), c.width);
    EXPECT_EQ(form.Height(), c.height);
    form.SetPosition(poScreenCenter);
    form.Show();
    EXPECT_EQ(form.Left(), (800 - c.width) / 2);
    EXPECT_EQ(form.Top(), (600 - c.height) / 2);
  }
  // A form placed once keeps where the program moved it.
  TForm form(nullptr);
  form.SetPosition(poScreenCenter);
  form.Show();
  form.Hide();
  form.SetBounds(10, 20, 300, 200);
  form.Show();
  EXPECT_EQ(form.BoundsRect(), (TRect{10, 20, 310, 220}));
  EXPECT_EQ(form.ClientToScreen({0, 0}), (TPoint{14, 44}));
}

// A form of fixed width whose height runs from 150 to the screen height and which docks
// at the right edge when maximised.
class FixedWidthForm : public TForm {
 public:
  using TForm::TForm;
  void GetMinMaxInfo(TMinMaxInfo& info) override {
    const int w = 200;
    info.MinTrackSize = {w, 150};
    info.MaxTrackSize = {w, Screen().Height()};
    info.MaxSize = {w, Screen().Height()};
    info.MaxPosition = {Screen().Width() - w, 0};
  }
};

TEST_F(UiTest, UserResizingKeepsToTheFormsLimits) {
  FixedWidthForm form(nullptr);
  form.SetBounds(50, 50, 200, 300);
  form.Show();
  ws.post_resize(form, 500, 100);
  ws.process_all();
  EXPECT_EQ(form.BoundsRect(), (TRect{50, 50, 250, 200}));
  form.SetWindowState(wsMaximized);
  EXPECT_EQ(form.BoundsRect(), (TRect{824, 0, 1024, 768}));
  form.SetWindowState(wsNormal);
  EXPECT_EQ(form.BoundsRect(), (TRect{50, 50, 250, 200}));
}

TEST_F(UiTest, OwnedComponentsByTypeAndBorderIcons) {
  TForm form(nullptr);
  auto* b1 = new TButton(&form);
  new TEdit(&form);
  auto* b2 = new TBitBtn(&form);
  new TTimer(&form);
  EXPECT_EQ(owned_components<TButton>(form), (std::vector<TButton*>{b1, b2}));
  EXPECT_EQ(owned_components<TWinControl>(form).size(), 3u);
  EXPECT_EQ(owned_components<TTimer>(form).size(), 1u);

  form.SetBorderIcons(TBorderIcons{biSystemMenu, biHelp});
  EXPECT_TRUE(form.BorderIcons().Contains(biHelp));
  form.SetFormStyle(fsStayOnTop);
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
}

TEST_F(UiTest, RunEndsWhenTheMainFormCloses) {
  TForm form(nullptr);
  TButton quit(&form);
  quit.SetParent(&form);
  quit.OnClick = [&](TObject*) { form.Close(); };
  SetMainForm(&form);
  ws.on_idle([&] { ws.post_click(quit); });
  RunApplication();
  EXPECT_TRUE(Application().Terminated());
  EXPECT_FALSE(form.Visible());
}

}  // namespace
}  // namespace lx
