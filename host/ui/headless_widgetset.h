// The headless widgetset: forms and controls without a display, driven and observed by
// tests.
//
// - Metrics are fixed: a character of a font is (pixel height + 1) / 2 pixels wide and a
//   line is pixel height + 2 pixels high (8 points: 6 and 13); the system font's line
//   is 16. A form's frame is 4 pixels with a 20-pixel title bar (a tool window: 3 and
//   16; no border: none); a sunken control edge is 2 pixels; a scroll bar 16. The
//   screen is 1024 x 768 until set otherwise.
// - Answers are scripted: message boxes, file dialogs and pop-up menus take the next
//   queued answer (a message box without one takes its first button, as Enter would; a
//   file dialog or menu without one is cancelled).
// - Input is posted: post_* queue clicks, typing, keys, focus changes, closing and so on;
//   the message loop (ProcessMessages) delivers them in order as events, each through
//   the application's dispatch. Input for a control that has gone, is hidden or
//   disabled, or sits on a form behind a modal one is dropped and counted.
// - When the program waits for input (a modal form's loop, HandleMessage) and nothing
//   is pending, the script queued with on_modal runs for a newly modal form, else the
//   next on_idle step; with nothing left, waiting raises EHostFault instead of hanging.
// - Timers tick only when a test fires them or advances the clock.
// - Everything shown is recorded: messages, file dialogs, pop-up menus, help requests
//   and the forms shown modally.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/controls.h"
#include "host/ui/widgetset.h"

namespace lx {

class TComboBox;
class TCustomListBox;
class TPageControl;
class TRadioGroup;
class TStringGrid;

class THeadlessWidgetSet : public TWidgetSet {
 public:
  // Installs a fresh headless widgetset, resets the application object, and returns it.
  static THeadlessWidgetSet& install();

  // ---- Metrics
  void set_screen_size(int width, int height) { screen_ = {width, height}; }
  static int char_width(const TFont& font) { return (font.pixel_height() + 1) / 2; }
  static int line_height(const TFont& font) { return font.pixel_height() + 2; }

  // Makes the peers of controls that get a window (none by default).
  std::function<std::unique_ptr<TControlPeer>(TControl&)> peer_factory;

  // ---- Scripted answers, each used once, in order
  void answer_message(TModalResult result) { message_answers_.push_back(result); }
  void answer_file(std::string path) { file_answers_.push_back(std::move(path)); }
  void cancel_file_dialog() { file_answers_.push_back(std::nullopt); }
  // The captions from the menu down to the item chosen, e.g. {"Change All", "the"}.
  void answer_popup(std::vector<std::string> caption_path) { popup_answers_.push_back(std::move(caption_path)); }
  void dismiss_popup() { popup_answers_.push_back(std::nullopt); }
  // A script for the next form shown modally, run once its loop waits for input.
  void on_modal(std::function<void(TCustomForm&)> script) { modal_scripts_.push_back(std::move(script)); }
  // A step run when the program waits for input with nothing else to do.
  void on_idle(std::function<void()> step) { idle_steps_.push_back(std::move(step)); }

  // ---- Posted input
  void post_click(TControl& control);
  void post_dbl_click(TControl& control);
  void post_mouse_click(TControl& control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  // Focuses control, then types text into the focused control: '\n' presses Enter,
  // '\t' Tab, '\b' Backspace, '\x1b' Escape; '\r' is passed over.
  void post_text(TWinControl& control, std::string_view text);
  void post_typing(std::string_view text);
  // Presses a key in control (focusing it first).
  void post_key(TWinControl& control, std::uint16_t key, TShiftState shift = {});
  void post_focus(TWinControl& control);
  void post_accelerator(TCustomForm& form, char c);
  void post_close(TCustomForm& form);
  void post_activate(TCustomForm& form);
  void post_resize(TCustomForm& form, int width, int height);
  // The title-bar help button, then a click on control.
  void post_help(TControl& control);
  void post_select(TCustomListBox& list, int index);
  void post_dbl_select(TCustomListBox& list, int index);
  void post_select(TComboBox& combo, int index);
  void post_select(TRadioGroup& group, int index);
  void post_select(TPageControl& pages, int index);
  void post_select_cell(TStringGrid& grid, int col, int row);
  void post_edit_cell(TStringGrid& grid, int col, int row, std::string value);
  // Any other input.
  void post(std::function<void()> input) { input_.push_back(std::move(input)); }
  std::size_t pending_input() const { return input_.size(); }
  int dropped_input = 0;

  // Processes messages until nothing is pending (at most rounds times).
  void process_all(int rounds = 1000);

  // ---- Timers
  // One tick of an active timer now.
  void fire(TTimer& timer);
  // Moves the clock on; every active timer ticks each time its interval is up, in time
  // order.
  void advance(int milliseconds);
  std::int64_t now() const { return now_; }
  bool timer_scheduled(const TTimer& timer) const;

  // ---- What was shown
  struct ShownMessage {
    TMessageBoxRequest request;
    TModalResult result;
  };
  std::vector<ShownMessage> messages;
  // The texts of the message boxes shown so far.
  std::vector<std::string> message_texts() const;
  struct ShownFileDialog {
    TFileDialogRequest request;
    TFileDialogAnswer answer;
  };
  std::vector<ShownFileDialog> file_dialogs;
  struct MenuEntry {
    std::string caption;
    std::int32_t tag = 0;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::vector<MenuEntry> items;
  };
  struct ShownPopup {
    TPoint at;
    bool automatic_hotkeys = false;
    std::vector<MenuEntry> items;
    std::vector<std::string> chosen;  // empty when dismissed
  };
  std::vector<ShownPopup> popups;
  struct ShownHelp {
    std::string file;
    int context;
  };
  std::vector<ShownHelp> help;
  std::vector<std::string> modal_forms;  // captions of the forms shown modally

  // ---- The widgetset
  std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override;
  int TextWidth(const TFont& font, std::string_view text) override;
  int TextHeight(const TFont& font) override { return line_height(font); }
  TFontMetrics SystemFontMetrics() override { return {16, 0}; }
  std::vector<std::string> FontNames() override;
  TColor SystemColor(TColor color) override;
  TRect NonClientInsets(const TControl& control) override;
  TPoint ScreenSize() override { return screen_; }
  void ModalStarted(TCustomForm& form) override;
  void ModalEnded(TCustomForm& form) override;
  TModalResult MessageBox(const TMessageBoxRequest& request) override;
  TFileDialogAnswer FileDialog(const TFileDialogRequest& request) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, TPoint at) override;
  void ShowHelp(const std::string& help_file, int context) override { help.push_back({help_file, context}); }
  void TimerChanged(TTimer& timer) override;
  void TimerDestroyed(TTimer& timer) override { timers_.erase(&timer); }
  bool ProcessEvents() override;
  void WaitMessage() override;

 private:
  // Queues action for control, to run as an event if the control still takes input.
  template <class C, class F>
  void post_to(C& control, F action);

  struct Modal {
    TCustomForm* form;
    std::weak_ptr<char> alive;
    std::function<void(TCustomForm&)> script;
  };
  struct Timer {
    std::int64_t due;
    std::uint64_t order;
  };

  TPoint screen_{1024, 768};
  std::deque<TModalResult> message_answers_;
  std::deque<std::optional<std::string>> file_answers_;
  std::deque<std::optional<std::vector<std::string>>> popup_answers_;
  std::deque<std::function<void(TCustomForm&)>> modal_scripts_;
  std::deque<std::function<void()>> idle_steps_;
  std::deque<std::function<void()>> input_;
  std::vector<Modal> modal_stack_;
  std::map<TTimer*, Timer> timers_;
  std::uint64_t timer_order_ = 0;
  std::int64_t now_ = 0;
};

// The headless widgetset in use; EHostFault when another widgetset is installed.
THeadlessWidgetSet& headless();

}  // namespace lx
