/*
 * Implements the headless widgetset. Display queries get fixed answers, while dialogs and pop-up
 * menus consume queued scripted answers and log what was shown. User input is queued as closures,
 * and ProcessEvents runs one per call. When nothing is queued and the program waits, WaitMessage
 * runs the top modal form's script, else the next idle step, else throws. Timers sit in a map with
 * a due time on a simulated clock and a sequence number, and tick only through fire or advance.
 */
#include "host/ui/headless_widgetset.h"

#include <algorithm>

#include "host/core/application.h"
#include "host/core/files.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/forms.h"
#include "host/ui/grids.h"
#include "host/ui/list_controls.h"
#include "host/ui/menus.h"
#include "host/ui/timers.h"

namespace lx {

THeadlessWidgetSet& THeadlessWidgetSet::install() {
  auto& ws = static_cast<THeadlessWidgetSet&>(SetWidgetSet(std::make_unique<THeadlessWidgetSet>()));
  Application().reset();
  return ws;
}

THeadlessWidgetSet& headless() {
  // This fails with EHostFault rather than handing out a reference to another kind of widgetset.
  auto* ws = dynamic_cast<THeadlessWidgetSet*>(&WidgetSet());
  if (!ws) throw EHostFault("the headless widgetset is not installed");
  return *ws;
}

// ---- Metrics ---------------------------------------------------------------------------

std::unique_ptr<TControlPeer> THeadlessWidgetSet::CreatePeer(TControl& control) {
  // Without a peer_factory, no control gets a peer.
  return peer_factory ? peer_factory(control) : nullptr;
}

int THeadlessWidgetSet::TextWidth(const TFont& font, std::string_view text) {
  // The width is the byte count times char_width, so 10 characters at 6 pixels give 60; a
  // multi-byte character counts once per byte.
  return int(text.size()) * char_width(font);
}

std::vector<std::string> THeadlessWidgetSet::FontNames() {
  return {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"};
}

TColor THeadlessWidgetSet::SystemColor(TColor color) {
  switch (color) {
    case clWindow: return clWhite;
    case clWindowText: return clBlack;
    case clHighlight: return clNavy;
    case clHighlightText: return clWhite;
    case clBtnFace: return clSilver;
    case clBtnShadow: return clGray;
    case clGrayText: return clGray;
    case clBtnText: return clBlack;
    case clBtnHighlight: return clWhite;
    case cl3DDkShadow: return clBlack;
    case cl3DLight: return clSilver;
    // Any colour not listed, system or not, maps to black.
    default: return clBlack;
  }
}

TRect THeadlessWidgetSet::NonClientInsets(const TControl& control) {
  TRect in;
  switch (control.frame_kind()) {
    case TControlFrame::Form: {
      const auto* form = dynamic_cast<const TCustomForm*>(&control);
      // A control with a Form frame that is not a TCustomForm is treated as sizeable.
      const TBorderStyle style = form ? form->BorderStyle() : bsSizeable;
      // Every form case returns here, so forms never get the scroll-bar additions below.
      if (style == bsNone) return in;
      if (style == bsToolWindow || style == bsSizeToolWin) return {3, 19, 3, 3};
      return {4, 24, 4, 4};
    }
    case TControlFrame::Sunken: in = {2, 2, 2, 2}; break;
    case TControlFrame::None: break;
  }
  // Each scroll bar widens its side by 16, so a sunken control with a vertical bar gets 18 on the
  // right.
  if (control.has_vertical_scroll_bar()) in.Right += 16;
  if (control.has_horizontal_scroll_bar()) in.Bottom += 16;
  return in;
}

// ---- Modal loops and waiting -----------------------------------------------------------

void THeadlessWidgetSet::ModalStarted(TCustomForm& form) {
  // The caption is recorded for every modal form. A form shown after the queued scripts run out
  // gets an empty script.
  modal_forms.push_back(form.Caption());
  std::function<void(TCustomForm&)> script;
  if (!modal_scripts_.empty()) {
    script = std::move(modal_scripts_.front());
    modal_scripts_.pop_front();
  }
  // The alive token lets WaitMessage skip the script of a form that has since been destroyed.
  modal_stack_.push_back({&form, form.alive_token(), std::move(script)});
}

void THeadlessWidgetSet::ModalEnded(TCustomForm& form) {
  // Removal is by form pointer, so nested modal forms can end in any order.
  std::erase_if(modal_stack_, [&](const Modal& m) { return m.form == &form; });
}

bool THeadlessWidgetSet::ProcessEvents() {
  // The input is removed before it runs, so it may queue further input.
  if (input_.empty()) return false;
  std::function<void()> input = std::move(input_.front());
  input_.pop_front();
  input();
  return true;
}

void THeadlessWidgetSet::WaitMessage() {
  // The top modal script takes priority over idle steps and runs at most once. It is cleared
  // before the call, so a wait inside the script falls through to idle steps or the fault.
  if (!modal_stack_.empty() && modal_stack_.back().script && !modal_stack_.back().alive.expired()) {
    Modal& top = modal_stack_.back();
    const auto script = std::move(top.script);
    top.script = nullptr;
    script(*top.form);
    return;
  }
  if (!idle_steps_.empty()) {
    const auto step = std::move(idle_steps_.front());
    idle_steps_.pop_front();
    step();
    return;
  }
  // Throwing instead of blocking turns an unscripted wait into a test failure that names the top
  // modal form.
  std::string what = "the program waits for input and the test has scripted nothing more";
  if (!modal_stack_.empty()) what += " (modal form \"" + modal_stack_.back().form->Caption() + "\")";
  throw EHostFault(what);
}

void THeadlessWidgetSet::process_all(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    // The loop stops early once no input is queued and the application has nothing pending. The
    // final call runs regardless, so even rounds 0 processes once.
    if (input_.empty() && Application().pending() == 0) break;
    Application().ProcessMessages();
  }
  Application().ProcessMessages();
}

// ---- Answers ---------------------------------------------------------------------------

TModalResult THeadlessWidgetSet::MessageBox(const TMessageBoxRequest& request) {
  // Without a scripted answer, the result of the request's default button is used.
  TModalResult result = button_result(default_button(request.Buttons));
  if (!message_answers_.empty()) {
    result = message_answers_.front();
    message_answers_.pop_front();
    bool offered = false;
    // A scripted answer must match the result of some button the request offers, within mbYes to
    // mbYesToAll; otherwise EHostFault is raised.
    for (int b = mbYes; b <= mbYesToAll; ++b)
      if (request.Buttons.Contains(TMsgDlgBtn(b)) && button_result(TMsgDlgBtn(b)) == result) offered = true;
    if (!offered)
      throw EHostFault("scripted answer " + std::to_string(result) + " is no button of the message \"" + request.Text +
                       "\"");
  }
  // Scripted and default answers are both recorded.
  messages.push_back({request, result});
  return result;
}

TFileDialogAnswer THeadlessWidgetSet::FileDialog(const TFileDialogRequest& request) {
  TFileDialogAnswer answer;
  // Only the filter index is filled in when nothing is queued or the queued entry is a cancel.
  answer.FilterIndex = request.FilterIndex;
  if (!file_answers_.empty()) {
    if (file_answers_.front()) {
      std::string path = *file_answers_.front();
      // A path for which ExtractFileExt finds no extension gets the default one, so "notes" with
      // DefaultExt "txt" becomes "notes.txt".
      if (!request.DefaultExt.empty() && ExtractFileExt(path).empty()) path += "." + request.DefaultExt;
      answer.Ok = true;
      answer.Files = {path};
    }
    file_answers_.pop_front();
  }
  file_dialogs.push_back({request, answer});
  return answer;
}

namespace {
// This recursively copies each child's caption, tag, flags and submenu, so the record does not
// follow later changes to the menu.
std::vector<THeadlessWidgetSet::MenuEntry> describe(const TMenuItem& item) {
  std::vector<THeadlessWidgetSet::MenuEntry> out;
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem* child = item.Items(i);
    out.push_back({child->Caption, child->Tag, child->Enabled, child->Visible, child->Checked, describe(*child)});
  }
  return out;
}
}  // namespace

TMenuItem* THeadlessWidgetSet::TrackPopupMenu(TPopupMenu& menu, TPoint at) {
  // Any AutoHotkeys setting other than maManual counts as automatic.
  ShownPopup shown{at, menu.AutoHotkeys != maManual, describe(menu.Items()), {}};
  TMenuItem* chosen = nullptr;
  if (!popup_answers_.empty()) {
    const auto answer = std::move(popup_answers_.front());
    popup_answers_.pop_front();
    if (answer) {
      TMenuItem* item = &menu.Items();
      // Each caption is looked up among the children of the previous match, going one level deeper
      // per caption. Every step must be visible, enabled and not a separator.
      for (const std::string& caption : *answer) {
        item = item->Find(caption);
        if (!item || !item->Visible || !item->Enabled || item->IsLine())
          throw EHostFault("scripted menu choice \"" + caption + "\" is no item that can be chosen");
      }
      // The last item must be a leaf. An empty path leaves the root, which is rejected if the menu
      // has any items.
      if (item->Count() > 0) throw EHostFault("scripted menu choice ends at a submenu");
      chosen = item;
      shown.chosen = *answer;
    }
  }
  popups.push_back(std::move(shown));
  return chosen;
}

// ---- Timers ----------------------------------------------------------------------------

void THeadlessWidgetSet::TimerChanged(TTimer& timer) {
  // Activating, or changing an active timer, reschedules it one interval from now with a new order
  // number; otherwise it is unscheduled.
  if (timer.active())
    timers_[&timer] = Timer{now_ + timer.Interval(), timer_order_++};
  else
    timers_.erase(&timer);
}

bool THeadlessWidgetSet::timer_scheduled(const TTimer& timer) const {
  return timers_.count(const_cast<TTimer*>(&timer)) > 0;
}

void THeadlessWidgetSet::fire(TTimer& timer) {
  // Firing an inactive timer does nothing. Otherwise the timer is rescheduled one interval from
  // now before its tick is dispatched.
  if (!timer.active()) return;
  timers_[&timer] = Timer{now_ + timer.Interval(), timer_order_++};
  Application().dispatch([&] { timer.Tick(); }, &timer);
}

void THeadlessWidgetSet::advance(int milliseconds) {
  // A negative amount counts as 0.
  const std::int64_t target = now_ + std::max(0, milliseconds);
  for (;;) {
    auto next = timers_.end();
    // A linear scan picks the earliest timer due at or before target, with the lower order number
    // winning ties, which is the timer scheduled first.
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= target && (next == timers_.end() || it->second.due < next->second.due ||
                                       (it->second.due == next->second.due && it->second.order < next->second.order)))
        next = it;
    if (next == timers_.end()) break;
    TTimer* timer = next->first;
    // The clock jumps to the due time before the tick, and the timer is rescheduled one interval
    // later. A 100 ms timer scheduled at 0 and advanced by 250 ticks at 100 and 200, then the
    // clock ends at 250.
    now_ = next->second.due;
    next->second = Timer{now_ + timer->Interval(), timer_order_++};
    Application().dispatch([&] { timer->Tick(); }, timer);
  }
  // The clock reaches target even when nothing ticks.
  now_ = target;
}

// ---- Posted input ----------------------------------------------------------------------

template <class C, class F>
void THeadlessWidgetSet::post_to(C& control, F action) {
  // Liveness and input acceptance are checked at delivery, not at posting. A control destroyed or
  // disabled in between is counted in dropped_input and never touched.
  input_.push_back([this, alive = control.alive_token(), c = &control, action] {
    if (alive.expired() || !c->accepts_input()) {
      ++dropped_input;
      return;
    }
    Application().dispatch([&] { action(*c); }, c);
  });
}

void THeadlessWidgetSet::post_click(TControl& control) {
  post_to(control, [](TControl& c) { c.user_click(); });
}

void THeadlessWidgetSet::post_dbl_click(TControl& control) {
  post_to(control, [](TControl& c) { c.user_dbl_click(); });
}

void THeadlessWidgetSet::post_mouse_click(TControl& control, int x, int y, TMouseButton button, TShiftState shift) {
  post_to(control, [=](TControl& c) {
    // A press and a release are delivered at the same point within a single event.
    c.user_mouse_down(button, shift, x, y);
    c.user_mouse_up(button, shift, x, y);
  });
}

void THeadlessWidgetSet::post_focus(TWinControl& control) {
  post_to(control, [](TWinControl& c) {
    if (c.CanFocus()) c.SetFocus();
  });
}

void THeadlessWidgetSet::post_text(TWinControl& control, std::string_view text) {
  // The focus change is posted as its own input, ahead of the keystrokes.
  post_focus(control);
  post_typing(text);
}

void THeadlessWidgetSet::post_typing(std::string_view text) {
  for (const char ch : text) {
    if (ch == '\r') continue;
    // Each character becomes a separate input aimed at whatever control is active on delivery, so
    // a focus move caused by an earlier key, such as Tab, redirects the later ones.
    input_.push_back([this, ch] {
      TWinControl* target = Screen().ActiveControl();
      if (!target || !target->accepts_input()) {
        ++dropped_input;
        return;
      }
      Application().dispatch(
          [&] {
            switch (ch) {
              case '\n': target->user_key_down(VK_RETURN, {}); break;
              case '\t': target->user_key_down(VK_TAB, {}); break;
              case '\b': target->user_key_down(VK_BACK, {}); break;
              case '\x1b': target->user_key_down(VK_ESCAPE, {}); break;
              default: target->user_char(ch); break;
            }
          },
          target);
    });
  }
}

void THeadlessWidgetSet::post_key(TWinControl& control, std::uint16_t key, TShiftState shift) {
  post_to(control, [=](TWinControl& c) {
    // Focus is set only when the control lacks it and can take it; the key is sent either way.
    if (!c.Focused() && c.CanFocus()) c.SetFocus();
    c.user_key_down(key, shift);
  });
}

void THeadlessWidgetSet::post_accelerator(TCustomForm& form, char ch) {
  post_to(form, [ch](TCustomForm& f) { f.user_accelerator(ch); });
}

void THeadlessWidgetSet::post_close(TCustomForm& form) {
  post_to(form, [](TCustomForm& f) { f.user_close(); });
}

void THeadlessWidgetSet::post_activate(TCustomForm& form) {
  post_to(form, [](TCustomForm& f) { f.user_activate(); });
}

void THeadlessWidgetSet::post_resize(TCustomForm& form, int width, int height) {
  post_to(form, [=](TCustomForm& f) { f.user_resize(width, height); });
}

void THeadlessWidgetSet::post_help(TControl& control) {
  post_to(control, [](TControl& c) { c.user_context_help(); });
}

void THeadlessWidgetSet::post_select(TCustomListBox& list, int index) {
  post_to(list, [index](TCustomListBox& l) { l.user_select(index); });
}

void THeadlessWidgetSet::post_dbl_select(TCustomListBox& list, int index) {
  post_to(list, [index](TCustomListBox& l) { l.user_select_dbl(index); });
}

void THeadlessWidgetSet::post_select(TComboBox& combo, int index) {
  post_to(combo, [index](TComboBox& c) { c.user_select(index); });
}

void THeadlessWidgetSet::post_select(TRadioGroup& group, int index) {
  post_to(group, [index](TRadioGroup& g) { g.user_select(index); });
}

void THeadlessWidgetSet::post_select(TPageControl& pages, int index) {
  post_to(pages, [index](TPageControl& p) { p.user_select_page(index); });
}

void THeadlessWidgetSet::post_select_cell(TStringGrid& grid, int col, int row) {
  post_to(grid, [=](TStringGrid& g) { g.user_select_cell(col, row); });
}

void THeadlessWidgetSet::post_edit_cell(TStringGrid& grid, int col, int row, std::string value) {
  post_to(grid, [=](TStringGrid& g) { g.user_edit_cell(col, row, value); });
}

std::vector<std::string> THeadlessWidgetSet::message_texts() const {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.request.Text);
  return out;
}

}  // namespace lx
