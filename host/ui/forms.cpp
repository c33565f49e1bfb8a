/*
 * Implements forms and the single screen that tracks them. Each form adds itself to Screen() when
 * constructed and removes itself when destroyed. The screen keeps the forms in creation order, a
 * front-to-back z-order and the active form; activate, deactivate and next_active read and update
 * these as forms are shown, hidden, raised and destroyed. ShowModal adds one block to every other
 * visible form and pumps messages until ModalResult is set, and the user_ and dialog_key entry
 * points drop input while a form's block count is above zero. Release defers deletion by posting
 * CM_RELEASE, which WndProc handles by deleting the form.
 */
#include "host/ui/forms.h"

#include <algorithm>

#include "host/core/application.h"
#include "host/core/properties.h"
#include "host/ui/buttons.h"
#include "host/ui/message_loop.h"

namespace lx {

// Climbs to the topmost parent. The result is null when that control is not a form, for example a
// control that was never placed on one.
TCustomForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  const TControl* top = control;
  while (top->Parent()) top = top->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

// ---- TCustomForm -------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  // The form starts hidden at 320 by 240. The canvas takes the control's font so that text drawn
  // in Paint uses it.
  set_visible_flag(false);
  SetBounds(0, 0, 320, 240);
  canvas_.Font = Font();
  Screen().add(this);
}

TCustomForm::~TCustomForm() {
  // The form is marked as going away before it leaves the screen's lists and before its children
  // are destroyed.
  tearing_down_ = true;
  TScreen& screen = Screen();
  // Whether the form was active is read before remove clears active_form_. The next form is
  // activated only when this one held the focus, and only after this form's children are gone.
  const bool was_active = screen.active_form_ == this;
  if (was_active) screen.active_form_ = nullptr;
  screen.remove(this);
  if (MainForm() == this) SetMainForm(nullptr);
  destroy_children();
  if (was_active)
    if (TCustomForm* next = screen.next_active(this)) next->activate();
}

void TCustomForm::SetBorderStyle(TBorderStyle value) {
  // An equal value returns early, so changed fires only on a real change; the other setters below
  // follow the same pattern.
  if (value == border_style_) return;
  border_style_ = value;
  changed(TPeerChange::Border);
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (value == border_icons_) return;
  border_icons_ = value;
  changed(TPeerChange::Border);
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (value == form_style_) return;
  form_style_ = value;
  changed(TPeerChange::Style);
}

TPoint TCustomForm::ClientOrigin() const {
  const TRect in = WidgetSet().NonClientInsets(*this);
  return {Left() + in.Left, Top() + in.Top};
}

// Only the centring positions move the form; every other position keeps the bounds it already has.
// A form centred on a screen of 1024 by 768 with a size of 320 by 240 goes to 352, 264.
void TCustomForm::place_on_first_show() {
  const TCustomForm* around = nullptr;
  switch (position_) {
    case poMainFormCenter: around = MainForm(); break;
    case poOwnerFormCenter: around = dynamic_cast<const TCustomForm*>(Owner()); break;
    case poScreenCenter:
    case poDesktopCenter: break;
    default: return;
  }
  // A form asked to centre on itself falls back to the screen. So does a null or non-form owner,
  // because dynamic_cast yields null for those.
  if (around == this) around = nullptr;
  if (around) {
    SetBounds(around->Left() + (around->Width() - Width()) / 2, around->Top() + (around->Height() - Height()) / 2,
              Width(), Height());
  } else {
    const TPoint screen = WidgetSet().ScreenSize();
    SetBounds((screen.X - Width()) / 2, (screen.Y - Height()) / 2, Width(), Height());
  }
}

void TCustomForm::SetVisible(bool value) {
  // Showing a form that is already visible only raises and activates it; hiding a hidden form does
  // nothing.
  if (value == Visible()) {
    if (value) BringToFront();
    return;
  }
  if (value) {
    Handle();
    // Placement runs once, so bounds the program sets after the first show are kept on later
    // shows.
    if (!shown_once_) {
      shown_once_ = true;
      place_on_first_show();
    }
    // OnShow runs while Visible is still false and before the peer is told of the change.
    if (OnShow && !in_teardown()) OnShow(this);
    set_visible_flag(true);
    changed(TPeerChange::Visible);
    Realign();
    Screen().raise(this);
    // A form shown behind a modal one is raised but not activated.
    if (!blocked_by_modal()) activate();
    invalidate_tree();
  } else {
    if (OnHide && !in_teardown()) OnHide(this);
    set_visible_flag(false);
    changed(TPeerChange::Visible);
    // Only the active form hands the focus on, to the front-most visible, unblocked form, or to
    // none.
    if (Active()) {
      deactivate();
      if (TCustomForm* next = Screen().next_active(this)) next->activate();
    }
  }
}

void TCustomForm::BringToFront() {
  if (!Visible()) return;
  Screen().raise(this);
  if (!blocked_by_modal()) activate();
}

bool TCustomForm::Active() const { return Screen().active_form_ == this; }

void TCustomForm::activate(bool select_first) {
  // A form being destroyed is off the screen's lists already; a control of its that asks
  // for the focus while the others go must not put it back there.
  if (in_teardown()) return;
  TScreen& screen = Screen();
  // The form is raised even when it is already active, so re-activating it still brings it to the
  // front.
  screen.raise(this);
  if (screen.active_form_ == this) return;
  TCustomForm* old = screen.active_form_;
  // active_form_ switches before the old form's events run, so the old form's OnDeactivate already
  // sees Active() as false.
  screen.active_form_ = this;
  if (old) old->deactivate_events();
  changed(TPeerChange::Focus);
  if (OnActivate && !in_teardown()) OnActivate(this);
  // OnActivate may activate another form. The first control is focused only if this form is still
  // active and has no active control yet.
  if (select_first && !active_control_ && screen.active_form_ == this)
    if (TWinControl* first = FindNextControl(nullptr, true, true)) focus_changed_to(first);
}

void TCustomForm::deactivate() {
  TScreen& screen = Screen();
  if (screen.active_form_ != this) return;
  screen.active_form_ = nullptr;
  deactivate_events();
}

void TCustomForm::deactivate_events() {
  changed(TPeerChange::Focus);
  if (OnDeactivate && !in_teardown()) OnDeactivate(this);
}

void TCustomForm::focus_changed_to(TWinControl* control) {
  if (control == active_control_) return;
  TWinControl* old = active_control_;
  active_control_ = control;
  if (old) old->DoExit();
  // DoExit can move the focus elsewhere, so DoEnter runs only if the control is still the active
  // one.
  if (control && active_control_ == control) control->DoEnter();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  // Any control whose topmost parent is another form, or no form at all, is refused. CanFocus is
  // checked only while the form is visible, so a hidden form can name a control ahead of time.
  if (control && GetParentForm(control) != this)
    throw EInvalidOperation("Invalid active control: it is not on this form");
  if (control && Visible() && !control->CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // While the form is hidden or inactive, the control is only stored, with no Exit or Enter.
  // activate keeps it later, because select_first acts only when no control is set.
  if (Visible() && Active())
    focus_changed_to(control);
  else
    active_control_ = control;
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, bool check_tab_stop) {
  if (TWinControl* next = FindNextControl(current, forward, check_tab_stop)) next->SetFocus();
}

void TCustomForm::SetWindowState(TWindowState value) {
  if (value == window_state_) return;
  // Maximising saves the bounds and takes the smaller of the maximised size and the largest
  // tracking size. Leaving the maximised state restores the saved bounds. Any other change, such
  // as normal to minimised, only records the new state.
  if (value == wsMaximized) {
    restore_bounds_ = BoundsRect();
    TMinMaxInfo info;
    GetMinMaxInfo(info);
    SetBounds(info.MaxPosition.X, info.MaxPosition.Y, std::min(info.MaxSize.X, info.MaxTrackSize.X),
              std::min(info.MaxSize.Y, info.MaxTrackSize.Y));
  } else if (window_state_ == wsMaximized) {
    SetBoundsRect(restore_bounds_);
  }
  window_state_ = value;
  changed(TPeerChange::Style);
}

// By default a maximised form fills the whole screen at 0,0, and there is no lower size limit.
void TCustomForm::GetMinMaxInfo(TMinMaxInfo& info) {
  const TPoint screen = WidgetSet().ScreenSize();
  info.MaxSize = screen;
  info.MaxPosition = {0, 0};
  info.MinTrackSize = {0, 0};
  info.MaxTrackSize = screen;
}

void TCustomForm::user_resize(int width, int height) {
  if (blocked_by_modal() || border_style_ != bsSizeable) return;
  TMinMaxInfo info;
  GetMinMaxInfo(info);
  // The upper bound is raised to at least the lower one, because std::clamp needs lo <= hi. With a
  // MinTrackSize of 200 and a MaxTrackSize of 100, every width becomes 200.
  width = std::clamp(width, info.MinTrackSize.X, std::max(info.MinTrackSize.X, info.MaxTrackSize.X));
  height = std::clamp(height, info.MinTrackSize.Y, std::max(info.MinTrackSize.Y, info.MaxTrackSize.Y));
  SetBounds(Left(), Top(), width, height);
}

void TCustomForm::user_move(int left, int top) {
  if (!blocked_by_modal()) SetBounds(left, top, Width(), Height());
}

bool TCustomForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery && !in_teardown()) OnCloseQuery(this, can_close);
  return can_close;
}

void TCustomForm::Close() {
  // A modal form is not closed here: setting mrCancel makes the ShowModal loop call close_modal.
  if (modal_) {
    modal_result_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // MDI children default to minimising and other forms to hiding. OnClose may change the action,
  // and caNone stops the close.
  TCloseAction action = form_style_ == fsMDIChild ? caMinimize : caHide;
  if (OnClose && !in_teardown()) OnClose(this, action);
  if (action == caNone) return;
  // Closing the main form asks the application to terminate, whatever action was chosen.
  if (MainForm() == this) Application().Terminate();
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

// Called from the ShowModal loop once a result is set. A refused CloseQuery, or OnClose choosing
// caNone, resets the result to mrNone so the loop continues. Hiding is left to ShowModal's finish;
// caFree additionally posts a release.
void TCustomForm::close_modal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    if (OnClose && !in_teardown()) OnClose(this, action);
  }
  if (action == caNone)
    modal_result_ = mrNone;
  else if (action == caFree)
    Release();
}

// The form is deleted only when the posted CM_RELEASE reaches WndProc, not during the call.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::WndProc(TMessage& message) {
  if (message.Msg == CM_RELEASE) {
    // No member may be touched after the delete, hence the immediate return.
    delete this;
    return;
  }
  TWinControl::WndProc(message);
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  // The forms already shown take no input until this one closes.
  std::vector<std::pair<std::weak_ptr<char>, TCustomForm*>> blocked;
  // Each other visible form gets one more block. The alive token lets finish skip any form
  // destroyed while the modal loop ran.
  for (TCustomForm* f : Screen().forms_) {
    if (f != this && f->Visible()) {
      ++f->modal_blocks_;
      blocked.emplace_back(f->alive_token(), f);
    }
  }
  modal_ = true;
  modal_result_ = mrNone;
  bool started = false;
  // Runs on both the normal and the exception path. ModalEnded is called only if ModalStarted was
  // reached; then the blocks are undone and the form is hidden.
  const auto finish = [&] {
    if (started) WidgetSet().ModalEnded(*this);
    for (auto& [alive, f] : blocked)
      if (!alive.expired()) --f->modal_blocks_;
    modal_ = false;
    Hide();
  };
  try {
    Show();
    WidgetSet().ModalStarted(*this);
    started = true;
    for (;;) {
      // Termination forces mrCancel and ends the loop without calling close_modal. Otherwise a
      // result that has been set goes through close_modal, which can reset it and keep the loop
      // running.
      HandleMessage();
      if (Application().Terminated())
        modal_result_ = mrCancel;
      else if (modal_result_ != mrNone)
        close_modal();
      if (modal_result_ != mrNone) break;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return modal_result_;
}

namespace {
// The first visible and enabled button in tab order that plays role (Default or Cancel).
TButton* button_in_role(const TCustomForm& form, bool (TButton::*role)() const) {
  for (TWinControl* c : form.tab_order_list())
    if (auto* b = dynamic_cast<TButton*>(c); b && (b->*role)() && b->Visible() && b->enabled_in_tree()) return b;
  return nullptr;
}
}  // namespace

TButton* TCustomForm::default_button() const { return button_in_role(*this, &TButton::Default); }

TButton* TCustomForm::cancel_button() const { return button_in_role(*this, &TButton::Cancel); }

bool TCustomForm::dialog_key(std::uint16_t key, TShiftState shift) {
  if (blocked_by_modal()) return false;
  switch (key) {
    // Tab moves forward and Shift+Tab backward among tab stops, starting from the active control.
    case VK_TAB: SelectNext(active_control_, !shift.Contains(ssShift), true); return true;
    case VK_RETURN: {
      // A focused button takes Enter before the default button does. The key counts as handled
      // whenever a button is found, even one that is not clicked because it does not accept input.
      TButton* b = dynamic_cast<TButton*>(active_control_);
      if (!b) b = default_button();
      if (b && b->accepts_input()) b->Click();
      return b != nullptr;
    }
    case VK_ESCAPE:
      // Escape counts as handled only when a cancel button that accepts input is clicked.
      if (TButton* b = cancel_button(); b && b->accepts_input()) {
        b->Click();
        return true;
      }
      return false;
    case VK_F1:
      if (active_control_)
        active_control_->user_context_help();
      else
        user_context_help();
      return true;
    default: return false;
  }
}

void TCustomForm::user_close() {
  // Input to a hidden or modal-blocked form is dropped; user_activate and user_accelerator use the
  // same guard.
  if (!blocked_by_modal() && Visible()) Close();
}

void TCustomForm::user_activate() {
  if (!blocked_by_modal() && Visible()) BringToFront();
}

void TCustomForm::user_accelerator(char c) {
  if (!blocked_by_modal() && Visible()) dialog_char(c);
}

void TCustomForm::Paint() {
  if (OnPaint && !in_teardown()) OnPaint(this);
}

void TCustomForm::font_changed() {
  TWinControl::font_changed();
  // The canvas keeps its own TFont, so the control's font is copied into it again after each
  // change.
  canvas_.Font = Font();
}

void TCustomForm::declare_properties(PropertyList& props) {
  TWinControl::declare_properties(props);
  auto p = props.of<TCustomForm>();
  // A form is shown by the program, never by reading it.
  p.boolean("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).stored(false);
  p.string("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
  p.enumeration("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
                {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})
      .default_value(bsSizeable);
  p.enumeration("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle,
                {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"})
      .default_value(fsNormal);
}

// ---- TScreen -----------------------------------------------------------------------------

int TScreen::Width() const { return WidgetSet().ScreenSize().X; }
int TScreen::Height() const { return WidgetSet().ScreenSize().Y; }

TCustomForm* TScreen::Forms(int index) const { return forms_[checked_index(index, FormCount())]; }

TWinControl* TScreen::ActiveControl() const { return active_form_ ? active_form_->ActiveControl() : nullptr; }

std::vector<std::string> TScreen::Fonts() const { return WidgetSet().FontNames(); }

// Each form is appended to both lists; raise later moves it to the front of z_order_.
void TScreen::add(TCustomForm* form) {
  forms_.push_back(form);
  z_order_.push_back(form);
}

void TScreen::remove(TCustomForm* form) {
  std::erase(forms_, form);
  std::erase(z_order_, form);
  // active_form_ is cleared when it names the removed form.
  if (active_form_ == form) active_form_ = nullptr;
}

void TScreen::raise(TCustomForm* form) {
  // Erasing before inserting keeps a single entry per form, with the most recently raised form at
  // the front.
  std::erase(z_order_, form);
  z_order_.insert(z_order_.begin(), form);
}

TCustomForm* TScreen::next_active(const TCustomForm* except) const {
  // Walks from front to back, skipping hidden and modal-blocked forms.
  for (TCustomForm* f : z_order_)
    if (f != except && f->Visible() && !f->blocked_by_modal()) return f;
  return nullptr;
}

TScreen& Screen() {
  // A single screen serves the program and is created on first use.
  static TScreen screen;
  return screen;
}

void SetBoundsInScreen(TCustomForm& form, const TRect& r) {
  // Left and top are pulled onto the screen. With r = {-5, 700, 300, 100} on a screen of 1024 by
  // 768, left becomes 0 and top becomes 668, because 700 + 100 passes 768.
  int left = r.Left < 0 ? 0 : r.Left;
  if (left + r.Right > Screen().Width()) left = Screen().Width() - r.Right;
  int top = r.Top < 0 ? 0 : r.Top;
  if (top + r.Bottom > Screen().Height()) top = Screen().Height() - r.Bottom;
  form.SetBounds(left, top, form.Width(), form.Height());
}

}  // namespace lx
