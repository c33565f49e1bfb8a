// Forms and the screen.
//
// A form is shown modelessly (Show, or Visible := true) or modally (ShowModal, which
// runs the application's message loop until ModalResult is set and returns it). While a
// form is modal, the forms shown before it take no input. Close asks OnCloseQuery, then
// OnClose decides what happens (hide, free, nothing). Release frees the form once the
// event being handled is over. The active form receives OnActivate; the one it replaces
// OnDeactivate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/ui/controls.h"

namespace lx {

class TButton;

enum TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = EnumSet<TBorderIcon, std::uint8_t>;
enum TPosition : std::uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Limits of a form's size, asked whenever the user resizes or maximises it.
struct TMinMaxInfo {
  TPoint MaxSize;       // size when maximised
  TPoint MaxPosition;   // position when maximised
  TPoint MinTrackSize;  // smallest size the user can drag to
  TPoint MaxTrackSize;  // largest size the user can drag to
};

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState value);

  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult value) { modal_result_ = value; }
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  void Close();
  bool CloseQuery();
  void Release();
  // Brings the form to the front and makes it the active form.
  void BringToFront();
  bool Active() const;

  TWinControl* ActiveControl() const { return active_control_; }
  // Focuses control (a windowed control of this form) now if the form is active, or when
  // it becomes active.
  void SetActiveControl(TWinControl* control);
  void SelectNext(TWinControl* current, bool forward, bool check_tab_stop);

  TCanvas& Canvas() { return canvas_; }
  TCanvas* control_canvas() override { return &canvas_; }

  // The button Enter presses (Default) and the one Escape presses (Cancel), if any.
  TButton* default_button() const;
  TButton* cancel_button() const;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Size limits; a form that restricts its size overrides this.
  virtual void GetMinMaxInfo(TMinMaxInfo& info);

  bool Showing() const override { return Visible(); }
  void declare_properties(PropertyList& props) override;
  TPoint ClientOrigin() const override;
  TControlFrame frame_kind() const override { return TControlFrame::Form; }
  void SetVisible(bool value) override;

  // User input on the window itself.
  void user_close();     // the close box
  void user_activate();  // the user switched to this window
  void user_resize(int width, int height);
  void user_move(int left, int top);
  void user_accelerator(char c);  // Alt and a character
  // Keys that move through the dialog (Tab, Enter, Escape, F1) when the focused control
  // does not use them.
  bool dialog_key(std::uint16_t key, TShiftState shift);

  // Input to this form is held back by a modal form shown after it.
  bool blocked_by_modal() const { return modal_blocks_ > 0; }

 protected:
  void Paint() override;
  void WndProc(TMessage& message) override;
  void font_changed() override;

 private:
  friend class TScreen;
  friend class TWinControl;
  // Makes the form the active one; with select_first, focuses its first control when
  // it has no active control yet.
  void activate(bool select_first = true);
  void deactivate();
  void deactivate_events();
  bool is_top_level() const override { return true; }
  void place_on_first_show();
  void close_modal();
  void focus_changed_to(TWinControl* control);

  TBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
  TFormStyle form_style_ = fsNormal;
  TPosition position_ = poDesigned;
  TWindowState window_state_ = wsNormal;
  TRect restore_bounds_;
  TModalResult modal_result_ = mrNone;
  bool modal_ = false;
  bool shown_once_ = false;
  int modal_blocks_ = 0;
  TWinControl* active_control_ = nullptr;
  TCanvas canvas_;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};

// The form a control sits on, or null.
TCustomForm* GetParentForm(const TControl* control);

class TScreen {
 public:
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return kPixelsPerInch; }
  int FormCount() const { return int(forms_.size()); }
  TCustomForm* Forms(int index) const;
  TCustomForm* ActiveForm() const { return active_form_; }
  // The focused control of the active form.
  TWinControl* ActiveControl() const;
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }
  std::vector<std::string> Fonts() const;

 private:
  friend class TCustomForm;
  void add(TCustomForm* form);
  void remove(TCustomForm* form);
  void raise(TCustomForm* form);
  // The visible form most recently active, other than except.
  TCustomForm* next_active(const TCustomForm* except) const;

  std::vector<TCustomForm*> forms_;    // in creation order
  std::vector<TCustomForm*> z_order_;  // most recently raised first
  TCustomForm* active_form_ = nullptr;
  TCursor cursor_ = crDefault;
};

TScreen& Screen();

// Moves form to r's left and top, pulled back so that a form of the width and height in
// r's Right and Bottom lies wholly on the screen; the form keeps its own size.
void SetBoundsInScreen(TCustomForm& form, const TRect& r);

}  // namespace lx
