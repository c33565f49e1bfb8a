// The application object of a program, usable without a window: the path of the
// running executable, the help file and help requests, a queue of posted events that
// ProcessMessages delivers, and the handling of an exception that escapes an event:
// it is shown as an error message and the program keeps running.
//
// With forms, the application also runs the message loop: ProcessMessages delivers the
// posted events, then the widgetset's pending input, then repaints what was
// invalidated; HandleMessage delivers one event or waits for input (a modal form's loop
// and Run are built on it).
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "host/classes.h"

namespace lx {

class TCustomForm;

class TApplication : public TComponent {
 public:
  TApplication();

  // Full path of the running executable; a test may set another one, which then stands
  // for the program's location (the program's directory is ExtractFilePath of it).
  std::string ExeName() const;
  void set_exe_name(std::string path) { exe_name_ = std::move(path); }

  std::string Title;  // the executable's name without extension unless set
  std::string HelpFile;

  // Asks for help topic context of HelpFile: false when there is no help file.
  // OnHelp, when assigned, shows it and gives the result, else the widgetset shows it;
  // every request is also kept in help_requests.
  bool HelpContext(std::int32_t context);
  std::function<bool(const std::string& help_file, std::int32_t context)> OnHelp;
  struct HelpRequest {
    std::string help_file;
    std::int32_t context;
  };
  std::vector<HelpRequest> help_requests;

  // Queues an event; ProcessMessages delivers it.
  void post(std::function<void()> event);
  std::size_t pending() const { return queue_.size(); }
  // Delivers the events queued when it was called, in order; events they post wait for
  // the next call. An exception escaping an event goes to HandleException.
  void ProcessMessages();
  // Delivers one pending event (a posted one first, else the widgetset's input), or,
  // with nothing pending, repaints and waits for input (the widgetset's WaitMessage).
  void HandleMessage();
  // Runs handler as an event: an exception escaping it goes to HandleException (a fault
  // of the host itself, EHostFault, passes on).
  void dispatch(const std::function<void()>& handler, TObject* sender = nullptr);

  // The main window: Run shows it and handles messages until the program terminates,
  // which closing the main form does.
  TCustomForm* MainForm() const { return main_form_; }
  void SetMainForm(TCustomForm* form) { main_form_ = form; }
  void Run();

  // OnException when assigned, else ShowException; EAbort is dropped silently.
  void HandleException(TObject* sender, const std::exception& e);
  std::function<void(TObject* sender, const std::exception& e)> OnException;
  // Shows the error message (a period added after a final letter or digit) through
  // show_error; the default shows it in a message box with the error icon and an OK
  // button, titled with Title.
  void ShowException(const std::exception& e);
  std::function<void(const std::string& title, const std::string& message)> show_error;

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Back to a fresh state for the next test: nothing posted, not terminated, no main
  // form, no help file or handlers.
  void reset();

 private:
  std::string exe_name_;
  struct Posted {
    std::uint64_t serial;
    std::function<void()> event;
  };
  std::deque<Posted> queue_;
  std::uint64_t next_serial_ = 0;
  bool terminated_ = false;
  TCustomForm* main_form_ = nullptr;
};

// Runs handler as an event of the program's application object (Application().dispatch).
void dispatch_event(const std::function<void()>& handler);

// The program's application object.
TApplication& Application();

// Where the data shipped with the program lies: the "data" directory beside the
// program's "bin" directory (build/data for build/bin/lxspell).
std::string BundledDataDir();

}  // namespace lx
