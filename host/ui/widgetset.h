// The widgetset: what a display backend provides to the control model.
//
// Controls hold their whole state themselves (geometry, text, items, selection, ...).
// A backend gives each control a peer when the control gets a window and tells the peer
// what changed; the peer reads the new value back from its control and shows it. User
// input goes the other way: the backend calls the control's user_* operations through
// dispatch_event (application.h), which is what the platform's controls do on input.
// Everything that needs the screen or the user beyond a control (message boxes, file
// dialogs, pop-up menus, help, timers, text metrics, waiting for input) goes through the
// widgetset as well.
//
// The headless widgetset (headless.h) is the default; a Qt backend implements the same
// interface and is installed with SetWidgetSet before the first form is created.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/enum_set.h"
#include "host/core/errors.h"
#include "host/core/geometry.h"
#include "host/ui/graphics.h"

namespace lx {

class TControl;
class TCustomForm;

class TMenuItem;
class TPopupMenu;
class TTimer;

// Results of modal forms and message boxes.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                              mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : std::uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
using TMsgDlgButtons = EnumSet<TMsgDlgBtn, std::uint16_t>;

// The result a button of a message box gives.
TModalResult button_result(TMsgDlgBtn button);
// The button shown first (the one Enter presses), in the order buttons are shown.
TMsgDlgBtn default_button(TMsgDlgButtons buttons);

struct TMessageBoxRequest {
  std::string Text;
  std::string Caption;
  TMsgDlgType Type = mtInformation;
  TMsgDlgButtons Buttons;
  int HelpContext = 0;
};

enum TOpenOption : std::uint8_t {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing
};
using TOpenOptions = EnumSet<TOpenOption, std::uint32_t>;

struct TFileDialogRequest {
  bool Save = false;
  std::string Title;
  std::string Filter;  // "Description|pattern|Description|pattern"
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;
  TOpenOptions Options;
};

struct TFileDialogAnswer {
  bool Ok = false;
  std::vector<std::string> Files;  // the chosen file first
  int FilterIndex = 1;
};

// What a peer is told has changed in its control.
enum class TPeerChange : std::uint8_t {
  Bounds,
  Caption,
  Text,
  Enabled,
  Visible,
  Font,
  Color,
  Cursor,
  ReadOnly,
  Selection,
  Scroll,
  Items,
  ItemIndex,
  Checked,
  Value,
  Panels,
  Cells,
  ActivePage,
  Glyph,
  Border,
  Focus,
  Paint,
  Style
};

// A control's counterpart in a display backend.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Changed(TPeerChange what) = 0;
  // Part of a text control's text was replaced; by default the whole text is resent.
  virtual void TextReplaced(int start, int removed, std::string_view inserted);
};

struct TFontMetrics {
  int Height = 0;           // one line of text
  int ExternalLeading = 0;  // space the font suggests between lines
};

class TWidgetSet {
 public:
  virtual ~TWidgetSet() = default;

  // A peer for a control that now has a window; null when the backend needs none.
  virtual std::unique_ptr<TControlPeer> CreatePeer(TControl& control) = 0;

  // Text metrics. The system font is the one a fresh drawing context carries.
  virtual int TextWidth(const TFont& font, std::string_view text) = 0;
  virtual int TextHeight(const TFont& font) = 0;
  virtual TFontMetrics SystemFontMetrics() = 0;
  virtual std::vector<std::string> FontNames() = 0;
  virtual TColor SystemColor(TColor color) = 0;

  // Widths of the border a control draws around its client area (left, top, right,
  // bottom): a form's frame and title bar, an edit's sunken edge, scroll bars.
  virtual TRect NonClientInsets(const TControl& control) = 0;
  virtual TPoint ScreenSize() = 0;
  // A point on the screen in the desktop's own pixels, as other programs and the
  // accessibility bus tell them, in the screen coordinates of the host's controls (a
  // backend that lays the host out in pixels of its own converts).
  virtual TPoint FromDesktopPixels(TPoint point) { return point; }

  // A form enters and leaves its modal loop (the application runs the loop itself).
  virtual void ModalStarted(TCustomForm& form) = 0;
  virtual void ModalEnded(TCustomForm& form) = 0;

  // Modal facilities that return the user's answer.
  virtual TModalResult MessageBox(const TMessageBoxRequest& request) = 0;
  virtual TFileDialogAnswer FileDialog(const TFileDialogRequest& request) = 0;
  // Shows the menu at a screen point and returns the item chosen, or null when the
  // menu was dismissed. The caller delivers the item's click afterwards.
  virtual TMenuItem* TrackPopupMenu(TPopupMenu& menu, TPoint at) = 0;
  virtual void ShowHelp(const std::string& help_file, int context) = 0;

  // A timer was switched on or off or its interval changed; the backend calls
  // TTimer::Tick through dispatch_event whenever an active timer is due.
  virtual void TimerChanged(TTimer& timer) = 0;
  virtual void TimerDestroyed(TTimer& timer) = 0;

  // Delivers pending input of the backend's own; true when something was delivered.
  virtual bool ProcessEvents() = 0;
  // Returns once input may be pending (a real backend blocks until it arrives).
  virtual void WaitMessage() = 0;
};

// The widgetset in use: the headless one unless another was installed.
TWidgetSet& WidgetSet();
// Installs a widgetset (null reinstalls a fresh headless one) and returns it.
TWidgetSet& SetWidgetSet(std::unique_ptr<TWidgetSet> widgetset);

}  // namespace lx
