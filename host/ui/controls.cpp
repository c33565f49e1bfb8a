/*
 * Implements the control tree: TControl holds bounds, text, font, colour, visibility and a peer
 * that mirrors it in the widget set, and TWinControl adds children, a window handle, tab order,
 * focus and alignment. Two process-wide tables are shared: a handle-to-window map used by
 * FindControl, SendMessage and PostMessage, and a queue that Invalidate fills and
 * paint_invalidated_controls drains. Setters store the value, notify the peer through changed(),
 * then realign or invalidate. User input enters through user_* methods, which check accepts_input
 * before firing events; keys a control does not handle go on to its form. The tearing_down_ flags
 * suppress events and realignment during destruction.
 */
#include "host/ui/controls.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/properties.h"
#include "host/core/scoped_flag.h"
#include "host/ui/forms.h"

namespace lx {
namespace {

// Handles come from the counter next, which only grows, so next itself never hands out a handle
// twice.
struct Windows {
  std::unordered_map<THandle, TWinControl*> by_handle;
  THandle next = 0x100;
};
Windows& windows() {
  static Windows w;
  return w;
}

struct PaintRequest {
  // alive holds the control's alive_ token; a request whose token has expired belongs to a control
  // since gone and is skipped.
  std::weak_ptr<char> alive;
  TControl* control;
};
std::vector<PaintRequest>& paint_requests() {
  static std::vector<PaintRequest> requests;
  return requests;
}

}  // namespace

// ---- Accelerators ------------------------------------------------------------------------

char GetHotkey(std::string_view caption) {
  // The hotkey is the character after the first single '&'; "&&" is a literal ampersand and a
  // trailing '&' is ignored. For "Save && &Exit" the pair at index 5 is skipped and 'E' is
  // returned.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return 0;
}

bool IsAccel(char c, std::string_view caption) {
  const char hot = GetHotkey(caption);
  // The comparison ignores case through AnsiUpperChar; a caption without a hotkey, or a zero
  // character, never matches.
  return hot != 0 && c != 0 && AnsiUpperChar(hot) == AnsiUpperChar(c);
}

std::string StripHotkey(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Each '&' is dropped and the next character kept, so "&&" becomes "&" and "&Open" becomes
    // "Open"; a trailing '&' stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// ---- Painting ----------------------------------------------------------------------------

void paint_control(TControl& control) {
  // A control without a canvas is not painted. The recorded operations are cleared and the font
  // and brush are reset from the control before Paint, then the peer is told.
  TCanvas* canvas = control.control_canvas();
  if (!canvas) return;
  canvas->clear_operations();
  canvas->Font = control.Font();
  canvas->Brush.Color = control.Color();
  canvas->Brush.Style = bsSolid;
  control.Paint();
  control.changed(TPeerChange::Paint);
}

void paint_invalidated_controls() {
  std::vector<PaintRequest> requests;
  // Swapping the queue out lets Invalidate calls made while painting fill a fresh queue for the
  // next pass instead of the vector being walked. Requests for dead controls and for controls not
  // showing are dropped, not kept.
  requests.swap(paint_requests());
  for (const PaintRequest& r : requests)
    if (!r.alive.expired() && r.control->Showing()) paint_control(*r.control);
}

// ---- TControl ----------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // Every change to font_, including whole assignment, goes through font_changed.
  font_.OnChange = [this](TFont&) { font_changed(); };
}

TControl::~TControl() {
  // Set before detaching, so in_teardown suppresses this control's events during removal.
  tearing_down_ = true;
  if (parent_) parent_->remove_control(this);
  destroy_peer();
}

bool TControl::in_teardown() const {
  // True when this control or any ancestor is being destroyed.
  for (const TControl* c = this; c; c = c->parent_)
    if (c->tearing_down_) return true;
  return false;
}

void TControl::changed(TPeerChange what) const {
  if (peer_) peer_->Changed(what);
}

void TControl::create_peer() {
  if (!peer_) peer_ = WidgetSet().CreatePeer(*this);
}

void TControl::destroy_peer() { peer_.reset(); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A window control may not take one of its own descendants as parent, which would make a cycle.
  if (auto* self = dynamic_cast<TWinControl*>(this); self && parent && self->ContainsControl(parent))
    throw EInvalidOperation("A control cannot be the parent of one of its parents");
  if (parent_) parent_->remove_control(this);
  if (parent) parent->insert_control(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0, and unchanged bounds do nothing. A move only notifies the peer;
  // Resize and Invalidate run only when the size changes.
  width = std::max(0, width);
  height = std::max(0, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool sized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  changed(TPeerChange::Bounds);
  // The aligning_ check stops AlignControls, which calls SetBounds on each child, from starting
  // itself again.
  if (parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
  if (sized) {
    Resize();
    Invalidate();
  }
}

int TControl::ClientWidth() const {
  const TRect in = WidgetSet().NonClientInsets(*this);
  // Client size is the size minus the widget set's non-client insets, never below 0: width 100
  // with 2-pixel borders gives 96.
  return std::max(0, width_ - in.Left - in.Right);
}

int TControl::ClientHeight() const {
  const TRect in = WidgetSet().NonClientInsets(*this);
  return std::max(0, height_ - in.Top - in.Bottom);
}

void TControl::SetClientWidth(int value) {
  const TRect in = WidgetSet().NonClientInsets(*this);
  // The inverse of ClientWidth: client width 96 with 2-pixel borders sets Width to 100.
  SetWidth(value + in.Left + in.Right);
}

void TControl::SetClientHeight(int value) {
  const TRect in = WidgetSet().NonClientInsets(*this);
  SetHeight(value + in.Top + in.Bottom);
}

TPoint TControl::ClientOrigin() const {
  const TRect in = WidgetSet().NonClientInsets(*this);
  // The origin adds this control's position and insets to the parent's client origin, recursively
  // up to the top.
  TPoint p{left_ + in.Left, top_ + in.Top};
  if (parent_) {
    const TPoint o = parent_->ClientOrigin();
    p.X += o.X;
    p.Y += o.Y;
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint o = ClientOrigin();
  return {point.X + o.X, point.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  const TPoint o = ClientOrigin();
  return {point.X - o.X, point.Y - o.Y};
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::set_text(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  changed(TPeerChange::Caption);
  text_changed();
  Invalidate();
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  changed(TPeerChange::Enabled);
  Invalidate();
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  changed(TPeerChange::Visible);
  // Only aligned controls change the parent's layout when shown or hidden.
  if (parent_ && align_ != alNone) parent_->Realign();
  if (!value) return;
  // Requests for controls that are not showing are dropped when painting, so a control just shown
  // invalidates its whole subtree.
  if (auto* w = dynamic_cast<TWinControl*>(this))
    w->invalidate_tree();
  else
    Invalidate();
}

// Needs a parent; every ancestor must be showing too.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

bool TControl::enabled_in_tree() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

bool TControl::accepts_input() const {
  if (!Showing() || !enabled_in_tree()) return false;
  const TCustomForm* form = GetParentForm(this);
  // Input also needs a parent form that no modal form is blocking.
  return form && !form->blocked_by_modal();
}

void TControl::SetParentFont(bool value) {
  parent_font_ = value;
  if (value) inherit_font();
}

void TControl::inherit_font() {
  if (!parent_ || !parent_font_) return;
  // The flag keeps font_changed, fired by the assignment below, from switching ParentFont off;
  // ScopedFlag clears it afterwards.
  ScopedFlag applying(applying_parent_font_);
  font_ = parent_->font_;
}

void TControl::font_changed() {
  // Any font change made other than by inheriting turns ParentFont off.
  if (!applying_parent_font_) parent_font_ = false;
  changed(TPeerChange::Font);
  Invalidate();
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  changed(TPeerChange::Color);
  Invalidate();
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  changed(TPeerChange::Cursor);
}

void TControl::Click() {
  // Events are suppressed while this control or an ancestor is being destroyed.
  if (OnClick && !in_teardown()) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick && !in_teardown()) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize && !in_teardown()) OnResize(this);
}

LRESULT TControl::Perform(std::uint32_t msg, WPARAM wparam, LPARAM lparam) {
  // Runs WndProc synchronously and returns whatever result it left in the message.
  TMessage m{msg, wparam, lparam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETTEXTLENGTH: m.Result = LRESULT(get_text().size()); break;
    case WM_GETTEXT: {
      // Copies at most size - 1 characters and a terminating zero.
      const std::string& text = get_text();
      // WParam is the buffer size and LParam the buffer; a zero size or null buffer copies nothing
      // and returns 0. For "Hello" with size 4, "Hel" and a zero are written and 3 is returned.
      if (m.WParam == 0 || m.LParam == 0) break;
      const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(m.WParam) - 1);
      char* buffer = reinterpret_cast<char*>(m.LParam);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
      m.Result = LRESULT(n);
      break;
    }
    case WM_SETTEXT:
      // A null LParam clears the text.
      set_text(m.LParam ? std::string(reinterpret_cast<const char*>(m.LParam)) : std::string());
      m.Result = 1;
      break;
    default: break;
  }
}

void TControl::Invalidate() {
  // Each control has at most one live request queued, so repeated Invalidate calls paint once; an
  // expired entry for the same address does not count.
  if (!control_canvas() || in_teardown()) return;
  auto& requests = paint_requests();
  for (const PaintRequest& r : requests)
    if (r.control == this && !r.alive.expired()) return;
  requests.push_back({alive_, this});
}

void TControl::Repaint() {
  // Paints at once instead of waiting for the queue.
  if (Showing()) paint_control(*this);
}

void TControl::user_click() {
  if (accepts_input()) Click();
}

void TControl::user_dbl_click() {
  if (!accepts_input()) return;
  // A double click also delivers a click first, then DblClick.
  user_click();
  DblClick();
}

void TControl::user_mouse_down(TMouseButton button, TShiftState shift, int x, int y) {
  if (accepts_input() && OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::user_mouse_up(TMouseButton button, TShiftState shift, int x, int y) {
  if (accepts_input() && OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::user_context_help() {
  // The first control up the parent chain with a non-zero HelpContext decides the help shown.
  for (const TControl* c = this; c; c = c->parent_) {
    if (c->HelpContext != 0) {
      Application().HelpContext(c->HelpContext);
      return;
    }
  }
}

bool TControl::dialog_char(char) { return false; }

TComponent* TControl::GetParentComponent() const { return parent_; }

// The parent component must be a TWinControl, as checked by checked_cast.
void TControl::SetParentComponent(TComponent* parent) { SetParent(checked_cast<TWinControl>(parent)); }

void TControl::declare_properties(PropertyList& props) {
  TComponent::declare_properties(props);
  auto p = props.of<TControl>();
  p.integer("Left", &TControl::Left, &TControl::SetLeft);
  p.integer("Top", &TControl::Top, &TControl::SetTop);
  p.integer("Width", &TControl::Width, &TControl::SetWidth);
  p.integer("Height", &TControl::Height, &TControl::SetHeight);
  p.boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled).default_value(true);
  p.boolean("Visible", &TControl::Visible, &TControl::SetVisible).default_value(true);
  p.integer("HelpContext", &TControl::HelpContext, &TControl::HelpContext).default_value(0);
}

// ---- TWinControl -------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Children are deleted first, then this control detaches from its parent and its window is
  // released.
  tearing_down_ = true;
  destroy_children();
  if (Parent()) Parent()->remove_control(this);
  destroy_window();
}

void TWinControl::destroy_children() {
  while (!controls_.empty()) delete controls_.back();
}

TControl* TWinControl::Controls(int index) const { return controls_[checked_index(index, ControlCount())]; }

bool TWinControl::ContainsControl(const TControl* control) const {
  // A control counts as containing itself.
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::insert_control(TControl* control) {
  // Window controls also join the end of the tab list. A peer is created right away only if this
  // control already has a window.
  controls_.push_back(control);
  control->parent_ = this;
  if (auto* w = dynamic_cast<TWinControl*>(control)) tab_list_.push_back(w);
  control->inherit_font();
  if (handle_) control->create_peer();
  if (control->Align() != alNone) Realign();
  control->Invalidate();
}

void TWinControl::remove_control(TControl* control) {
  // The form forgets its active control when that control is removed or lies inside the removed
  // one, so no pointer to a detached control stays.
  if (TCustomForm* form = GetParentForm(this)) {
    if (form->active_control_ && (form->active_control_ == control ||
                                  (dynamic_cast<TWinControl*>(control) &&
                                   static_cast<TWinControl*>(control)->ContainsControl(form->active_control_))))
      form->active_control_ = nullptr;
  }
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    w->destroy_window();
    std::erase(tab_list_, w);
  } else {
    control->destroy_peer();
  }
  std::erase(controls_, control);
  control->parent_ = nullptr;
  // Realignment is skipped while this control is being destroyed.
  if (!tearing_down_ && control->Align() != alNone) Realign();
}

THandle TWinControl::Handle() {
  if (!handle_) {
    if (!Parent() && !is_top_level()) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    // Windows are created top-down: the parent's create_window creates peers for its children,
    // which may already give this control its handle.
    if (Parent()) Parent()->Handle();  // creating the parent's window creates this one
    if (!handle_) create_window();
  }
  return handle_;
}

void TWinControl::create_peer() {
  if (!handle_) create_window();
}

void TWinControl::create_window() {
  // The handle is registered before the peers are created; child window controls create their own
  // windows through their create_peer.
  handle_ = windows().next++;
  windows().by_handle[handle_] = this;
  TControl::create_peer();
  for (TControl* c : controls_) c->create_peer();
}

void TWinControl::destroy_window() {
  // Child windows and peers are released before this control's own, and the handle leaves the map
  // so FindControl no longer finds it.
  for (TControl* c : controls_) {
    if (auto* w = dynamic_cast<TWinControl*>(c))
      w->destroy_window();
    else
      c->destroy_peer();
  }
  destroy_peer();
  if (handle_) windows().by_handle.erase(handle_);
  handle_ = 0;
}

TWinControl* FindControl(THandle handle) {
  const auto it = windows().by_handle.find(handle);
  return it == windows().by_handle.end() ? nullptr : it->second;
}

LRESULT SendMessage(THandle window, std::uint32_t msg, WPARAM wparam, LPARAM lparam) {
  TWinControl* control = FindControl(window);
  // An unknown handle is answered with 0.
  return control ? control->Perform(msg, wparam, lparam) : 0;
}

bool PostMessage(THandle window, std::uint32_t msg, WPARAM wparam, LPARAM lparam) {
  // The handle is checked now and looked up again when the posted call runs, so a window destroyed
  // in between receives nothing.
  if (!FindControl(window)) return false;
  Application().post([window, msg, wparam, lparam] { SendMessage(window, msg, wparam, lparam); });
  return true;
}

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  // Focus needs a visible form not blocked by a modal one, and this control showing and enabled up
  // its chain.
  if (!form || !form->Visible() || form->blocked_by_modal()) return false;
  return Showing() && enabled_in_tree();
}

void TWinControl::SetFocus() {
  // Throws instead of ignoring a control that cannot take focus; a form focused directly is
  // activated, otherwise its form is activated if needed and the focus moves.
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TCustomForm* form = GetParentForm(this);
  if (form == this) {
    form->activate();
    return;
  }
  if (!form->Active()) form->activate(false);
  form->focus_changed_to(this);
}

bool TWinControl::Focused() const {
  const TCustomForm* form = GetParentForm(this);
  return form && form->Active() && form->ActiveControl() == this;
}

int TWinControl::TabOrder() const {
  // The position in the parent's tab list, or -1 without a parent.
  if (!Parent()) return -1;
  const auto& list = Parent()->tab_list_;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!Parent()) return;
  auto& list = Parent()->tab_list_;
  // Erased before the check, so a value equal to the shortened size or out of range appends at the
  // end.
  std::erase(list, this);
  if (value < 0 || std::size_t(value) > list.size()) value = int(list.size());
  list.insert(list.begin() + value, this);
}

std::vector<TWinControl*> TWinControl::tab_order_list() const {
  // Depth-first: each control is followed by all of its descendants in tab order.
  std::vector<TWinControl*> out;
  for (TWinControl* c : tab_list_) {
    out.push_back(c);
    const std::vector<TWinControl*> inner = c->tab_order_list();
    out.insert(out.end(), inner.begin(), inner.end());
  }
  return out;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const {
  // When current is not in the list, the search starts at the first control forward or the last
  // going back. With 4 controls and current at 1, forward tries 2, 3, 0, and current itself is
  // skipped.
  const std::vector<TWinControl*> list = tab_order_list();
  if (list.empty()) return nullptr;
  const auto n = list.size();
  std::size_t start = 0;
  const auto it = std::find(list.begin(), list.end(), current);
  const bool found = it != list.end();
  if (found) start = std::size_t(it - list.begin());
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i;
    if (forward)
      i = found ? (start + 1 + k) % n : k;
    else
      i = found ? (start + n - 1 - k) % n : n - 1 - k;
    TWinControl* c = list[i];
    if (c == current) continue;
    if (c->CanFocus() && (c->TabStop() || !check_tab_stop)) return c;
  }
  return nullptr;
}

void TWinControl::SelectFirst() {
  if (TWinControl* c = FindNextControl(nullptr, true, true)) c->SetFocus();
}

void TWinControl::DoEnter() {
  changed(TPeerChange::Focus);
  if (OnEnter && !in_teardown()) OnEnter(this);
}

void TWinControl::DoExit() {
  changed(TPeerChange::Focus);
  if (OnExit && !in_teardown()) OnExit(this);
}

void TWinControl::invalidate_tree() {
  Invalidate();
  for (TControl* c : controls_) {
    if (auto* w = dynamic_cast<TWinControl*>(c))
      w->invalidate_tree();
    else
      c->Invalidate();
  }
}

void TWinControl::Realign() {
  // Nothing happens while align_disabled_ is non-zero; EnableAlign realigns when it drops back to
  // 0.
  if (align_disabled_ == 0) AlignControls(AdjustClientRect(ClientRect()));
}

void TWinControl::EnableAlign() {
  if (align_disabled_ > 0 && --align_disabled_ == 0) Realign();
}

void TWinControl::AlignControls(TRect r) {
  if (aligning_ || tearing_down_) return;
  ScopedFlag aligning(aligning_);  // children's resize handlers run meanwhile and may throw
  // Edges are taken in the order top, bottom, left, right, then client. Within a kind, controls
  // keep their present order, and each takes a strip off r. In r {0,0,200,100}, a top control 20
  // high gets (0,0,200,20), a left one 50 wide gets (0,20,50,80), and a client control gets
  // (50,20,150,80).
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> group;
    for (TControl* c : controls_)
      if (c->Visible() && c->Align() == kind) group.push_back(c);
    std::stable_sort(group.begin(), group.end(), [kind](const TControl* a, const TControl* b) {
      switch (kind) {
        case alTop: return a->Top() < b->Top();
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    for (TControl* c : group) {
      switch (kind) {
        case alTop:
          c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
          r.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
          r.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
          r.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
          r.Right -= c->Width();
          break;
        default: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
      }
    }
  }
}

void TWinControl::Resize() {
  // Children are laid out before OnResize, so the handler sees their new bounds.
  Realign();
  TControl::Resize();
}

void TWinControl::font_changed() {
  TControl::font_changed();
  // Children with ParentFont take up the new font.
  propagate_font();
}

void TWinControl::propagate_font() {
  for (TControl* c : controls_) c->inherit_font();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // Only children owned by root are reported; a copy is walked in case proc changes the children.
  if (root == this) TComponent::GetChildren(proc, root);
  const std::vector<TControl*> children = controls_;
  for (TControl* c : children)
    if (c->Owner() == root) proc(c);
}

void TWinControl::user_click() {
  if (!accepts_input()) return;
  if (tab_stop_ && CanFocus()) SetFocus();  // a tab stop takes the focus when clicked
  Click();
}

void TWinControl::user_key_down(std::uint16_t key, TShiftState shift) {
  // Processing stops if the key is 0 after OnKeyDown or handle_key handles it; otherwise the form
  // gets it as a dialog key.
  if (!accepts_input()) return;
  if (OnKeyDown && !in_teardown()) OnKeyDown(this, key, shift);
  if (key == 0 || handle_key(key, shift)) return;
  if (TCustomForm* form = GetParentForm(this)) form->dialog_key(key, shift);
}

void TWinControl::user_char(char c) {
  // A character that is 0 after OnKeyPress is not typed.
  if (!accepts_input()) return;
  if (OnKeyPress && !in_teardown()) OnKeyPress(this, c);
  if (c != 0) char_typed(c);
}

bool TWinControl::dialog_char(char c) {
  // The first child claiming the accelerator wins; a copy is walked in case a handler changes the
  // children.
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children)
    if (child->dialog_char(c)) return true;
  return false;
}

}  // namespace lx
