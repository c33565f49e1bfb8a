// The control model: TControl (anything shown on a form), TWinControl (a control with a
// window of its own, which can hold other controls, take the focus and answer messages
// sent to its handle), TGraphicControl and TCustomControl (controls that paint
// themselves on a canvas).
//
// Owner and parent are separate, as on the platform: the owner frees the control, the
// parent shows it. Coordinates are pixels relative to the parent's client area. Every
// property lives in the control; a peer in the widgetset (widgetset.h) is told of each
// change. User input arrives through the user_* operations, which behave as the
// platform's controls do on input (a disabled control ignores it; a click focuses).
// Events are std::function members; an empty one is an unassigned event.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/components.h"
#include "host/ui/graphics.h"
#include "host/ui/widgetset.h"
#include "host/ui/window_messages.h"

namespace lx {

class TWinControl;
class TCustomForm;

// An operation not allowed in the control's state (a window without a parent, focusing
// a hidden control, showing a visible form modally).
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
// Borders of forms (all six) and of controls (bsNone, bsSingle).
enum TBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = EnumSet<TShiftStateItem, std::uint8_t>;

using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11,
                         crNo = -12, crAppStart = -19, crHandPoint = -21;

// Virtual key codes of the keys controls and forms react to.
inline constexpr std::uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32, VK_END = 35,
                               VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46,
                               VK_F1 = 112;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Accelerators: the character after a single "&" of a caption ("&&" shows one "&").
char GetHotkey(std::string_view caption);           // 0 when the caption has none
bool IsAccel(char c, std::string_view caption);     // without regard to case
std::string StripHotkey(std::string_view caption);  // the caption as shown

// How a backend frames a control; the headless widgetset derives its insets from it.
enum class TControlFrame : std::uint8_t { None, Sunken, Form };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

  // The client area: the control less the border the widgetset draws around it.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Screen coordinates of the top-left of the client area.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // Caption and Text are the same text (an edit's text, a button's caption).
  std::string Caption() const { return get_text(); }
  void SetCaption(const std::string& value) { set_text(value); }
  std::string Text() const { return get_text(); }
  void SetText(const std::string& value) { set_text(value); }

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent, up to a form that is shown.
  virtual bool Showing() const;
  // Enabled here and in every parent.
  bool enabled_in_tree() const;
  // Whether user input reaches the control now: showing, enabled in the tree, and its
  // form not disabled by a modal form shown after it.
  bool accepts_input() const;

  std::int32_t HelpContext = 0;
  std::string Hint;

  const TFont& Font() const { return font_; }
  TFont& Font() { return font_; }
  void SetFont(const TFont& font) { font_ = font; }
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // Fire OnClick / OnDblClick (what a click on the control does).
  virtual void Click();
  virtual void DblClick();

  // Delivers a message to the control's own handler and returns the answer.
  LRESULT Perform(std::uint32_t msg, WPARAM wparam = 0, LPARAM lparam = 0);

  // Painting: a control that paints itself draws on its canvas when it is repainted;
  // Invalidate asks for that once the pending messages are done, Repaint does it now.
  void Invalidate();
  void Repaint();
  // The control's canvas; null for controls that do not paint themselves.
  virtual TCanvas* control_canvas() { return nullptr; }

  TControlPeer* Peer() const { return peer_.get(); }
  virtual TControlFrame frame_kind() const { return TControlFrame::None; }
  // Scroll bars the control shows (vertical, horizontal), for the widgetset's insets.
  virtual bool has_vertical_scroll_bar() const { return false; }
  virtual bool has_horizontal_scroll_bar() const { return false; }

  // User input, as a backend delivers it (through dispatch_event).
  virtual void user_click();
  virtual void user_dbl_click();
  virtual void user_mouse_down(TMouseButton button, TShiftState shift, int x, int y);
  virtual void user_mouse_up(TMouseButton button, TShiftState shift, int x, int y);
  // Title-bar help or F1 over the control: the help topic of the control's help
  // context, or of the nearest parent that has one.
  void user_context_help();

  // Handling of an accelerator character sent to every control of a form; true when
  // the control took it.
  virtual bool dialog_char(char c);

  // A token that expires when the control is destroyed (for input posted to it).
  std::weak_ptr<char> alive_token() const { return alive_; }

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void declare_properties(PropertyList& props) override;

 protected:
  friend class TWinControl;
  friend void paint_control(TControl& control);

  virtual const std::string& get_text() const { return text_; }
  virtual void set_text(const std::string& value);
  virtual void text_changed() {}
  virtual void font_changed();
  // Runs Paint on the control's canvas; controls that paint override Paint.
  virtual void Paint() {}
  virtual void Resize();
  // Answers the messages every control understands (its text); the rest answer 0.
  virtual void WndProc(TMessage& message);
  void changed(TPeerChange what) const;
  // The control is being destroyed, itself or with a parent: no events fire any more.
  bool in_teardown() const;
  void set_visible_flag(bool value) { visible_ = value; }

  virtual void create_peer();
  void destroy_peer();
  bool applying_parent_font_ = false;
  bool tearing_down_ = false;

 private:
  void inherit_font();

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  TFont font_;
  bool parent_font_ = true;
  TColor color_ = clBtnFace;
  TCursor cursor_ = crDefault;
  std::unique_ptr<TControlPeer> peer_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const;
  bool ContainsControl(const TControl* control) const;  // a child or a child's child

  // The window. Handle creates it (with the parents' windows) on first use; a control
  // that is not a form raises EInvalidOperation when it has no parent.
  bool HandleAllocated() const { return handle_ != 0; }
  THandle Handle();
  void HandleNeeded() { Handle(); }

  // Focus and tab order. TabOrder is the position among the parent's windowed children.
  virtual bool CanFocus() const;
  void SetFocus();
  bool Focused() const;
  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool value) { tab_stop_ = value; }
  // This control's windowed descendants in tab order, depth first.
  std::vector<TWinControl*> tab_order_list() const;
  // The control after (or before) current in tab order that can take the focus.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const;
  void SelectFirst();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

  // Invalidates this control and every control inside it (when they come into view).
  void invalidate_tree();

  // Lays out the children with an alignment again.
  void Realign();
  void DisableAlign() { ++align_disabled_; }
  void EnableAlign();

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  // User input: a key pressed while this control has the focus, a character typed.
  virtual void user_key_down(std::uint16_t key, TShiftState shift);
  virtual void user_char(char c);
  void user_click() override;

  bool dialog_char(char c) override;

 protected:
  friend class TControl;
  friend class TCustomForm;

  // The area aligned children fill, in client coordinates.
  virtual TRect AdjustClientRect(TRect rect) const { return rect; }
  virtual void AlignControls(TRect rect);
  // A key the control handles itself (a memo's Enter, an edit's arrows); keys it leaves
  // (false) go to the form for dialog navigation.
  virtual bool handle_key(std::uint16_t, TShiftState) { return false; }
  // A typed character that passed OnKeyPress.
  virtual void char_typed(char) {}
  virtual void DoEnter();
  virtual void DoExit();
  void create_peer() override;
  void Resize() override;
  void font_changed() override;
  // A form has a window without a parent.
  virtual bool is_top_level() const { return false; }
  // Frees every child control, the last added first.
  void destroy_children();

 private:
  friend LRESULT SendMessage(THandle, std::uint32_t, WPARAM, LPARAM);
  friend bool PostMessage(THandle, std::uint32_t, WPARAM, LPARAM);
  void insert_control(TControl* control);
  void remove_control(TControl* control);
  void create_window();
  void destroy_window();
  void propagate_font();

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;
  THandle handle_ = 0;
  bool tab_stop_ = false;
  int align_disabled_ = 0;
  bool aligning_ = false;
};

// The windowed control a handle names, or null.
TWinControl* FindControl(THandle handle);

// A control without a window that paints itself on its parent (label, speed button,
// paint box).
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
  TCanvas& Canvas() { return canvas_; }
  TCanvas* control_canvas() override { return &canvas_; }

 private:
  TCanvas canvas_;
};

// A windowed control that paints itself.
class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TCanvas& Canvas() { return canvas_; }
  TCanvas* control_canvas() override { return &canvas_; }

 private:
  TCanvas canvas_;
};

// A new control of class T, owned by owner (which frees it) and shown in parent.
template <class T>
T* make_control(TComponent* owner, TWinControl* parent) {
  T* c = new T(owner);
  c->SetParent(parent);
  return c;
}

// The same, placed at the given bounds.
template <class T>
T* make_control(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  T* c = make_control<T>(owner, parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// The components owner owns that are of class T, in the owner's order.
template <class T>
std::vector<T*> owned_components(const TComponent& owner) {
  std::vector<T*> out;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (T* t = dynamic_cast<T*>(owner.Components(i))) out.push_back(t);
  return out;
}

// Runs a control's Paint on its freshly cleared canvas and tells its peer.
void paint_control(TControl& control);
// Paints every control invalidated since the last call that is still showing (the
// message loop calls this once the pending messages are done).
void paint_invalidated_controls();

}  // namespace lx
