// What the two compilers' windows share: letting the message loop run from inside a
// long walk, and the pictures they show (drawn here in code, no image files).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/ui/buttons.h"
#include "host/ui/controls.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/forms.h"
#include "host/ui/graphics.h"
#include "host/ui/list_controls.h"
#include "host/ui/timers.h"

namespace lx {

class TCustomForm;

// Runs a program's main window (made by make) until it closes and returns the exit
// status. A window backend linked into the program sets it; empty without one.
using WindowLauncher = std::function<int(const std::function<TCustomForm*()>& make)>;
WindowLauncher& program_window_launcher();
// Whether a window can be shown: a display (X11 or Wayland) or a Qt platform is named.
bool DisplayAvailable();
// What a compiler program does with no command or "gui": with a backend and a display,
// sets the application's help file, runs the window and returns the exit status. Else,
// asked for the window, says so on standard error (status 2), and without a command
// prints the usage (status 0).
int OpenProgramWindow(const char* program, bool asked_for_gui, const char* usage, const std::string& help_file,
                      const std::function<TCustomForm*()>& make);

// Runs the application's pending messages on every Every-th call, so that a walk that
// reports each node keeps the window painting and its timers ticking without spending
// its time in the message loop.
class MessagePump {
 public:
  int Every = 256;
  void operator()();

 private:
  std::uint64_t calls_ = 0;
};

// Names and captions a window that opens centred on the screen with a client area of
// the given size and the help topic context.
void set_up_window(TCustomForm& form, const char* name, const char* caption, TBorderStyle border, TBorderIcons icons,
                   int client_width, int client_height, int help_context);

// A new control of class C named name, owned by owner and placed in parent.
template <class C>
C* named_control(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  C* c = make_control<C>(owner, parent, left, top, width, height);
  c->SetName(name);
  return c;
}

// A button of class B showing caption whose click runs form's handler.
template <class B = TButton, class Form>
B* named_button(Form* form, TWinControl* parent, const char* name, int left, int top, int width, int height,
                const char* caption, void (Form::*handler)(TObject*)) {
  B* b = named_control<B>(form, parent, name, left, top, width, height);
  b->SetCaption(caption);
  b->OnClick = [form, handler](TObject* sender) { (form->*handler)(sender); };
  return b;
}

// A label showing caption at left, top, whose accelerator focuses focus (when given).
TLabel* named_label(TComponent* owner, TWinControl* parent, const char* name, int left, int top, const char* caption,
                    TWinControl* focus = nullptr);
// A timer off at start, ticking every interval milliseconds once enabled.
TTimer* named_timer(TComponent* owner, const char* name, int interval, TNotifyEvent on_timer);
// An open dialog for a file that must exist.
TOpenDialog* existing_file_dialog(TComponent* owner, const char* title, const char* filter, const char* default_ext);
// The fixed-pitch font of the compile logs.
void use_log_font(TControl& log);

// Appends a line to a log list, selects it and scrolls it into view.
void AppendLogLine(TListBox& log, std::string_view line);

// Calls each for every line of an 8-bit text file's bytes up to its end-of-file mark
// (lines end at CR, LF or CR LF), as the windows read word lists. (Kept here, apart from
// the forms, whose headers have a line store of the same name as the text helpers.)
void ForEachFileLine(std::string_view bytes, const std::function<void(std::string_view)>& each);

// The banner of the dictionary compiler's window: a night-blue band with a small letter
// graph drawn across it (the "LORVEX" picture resource).
TBitmap compiler_banner();
// Glyphs of 16 x 16 on a transparent background: an opened folder (file buttons) and a
// gear (the compile button).
TBitmap open_file_glyph();
TBitmap compile_glyph();

}  // namespace lx
