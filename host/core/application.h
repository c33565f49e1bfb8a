// The application object of a program, usable without a window: the path of the
// running executable, the help file and help requests, a queue of posted events that
// ProcessMessages delivers, and the handling of an exception that escapes an event:
// it is shown as an error message and the program keeps running.
//
// A program with forms links the host's user interface (host/ui), which installs
// itself here: ProcessMessages then also delivers the widgetset's pending input and
// repaints what was invalidated, help is shown by the widgetset, and errors in a
// message box. The message loop proper (HandleMessage, the main form, Run) is
// host/ui/message_loop.h.
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "host/core/components.h"

namespace lx {

class TApplication : public TComponent {
 public:
  // What a user interface adds to the application. Without one, only posted events are
  // delivered, help is not shown and errors are written to standard error.
  class UserInterface {
   public:
    virtual ~UserInterface() = default;
    // Delivers one pending input event; false when there was none.
    virtual bool ProcessEvent() = 0;
    // Repaints what was invalidated.
    virtual void Paint() = 0;
    // Waits until input arrives.
    virtual void WaitMessage() = 0;
    virtual void ShowHelp(const std::string& help_file, std::int32_t context) = 0;
    virtual void ShowError(const std::string& title, const std::string& message) = 0;
  };

  TApplication();

  UserInterface* user_interface() const { return user_interface_; }
  void set_user_interface(UserInterface* ui) { user_interface_ = ui; }

  // Full path of the running executable; a test may set another one, which then stands
  // for the program's location (the program's directory is ExtractFilePath of it).
  std::string ExeName() const;
  void set_exe_name(std::string path) { exe_name_ = std::move(path); }

  std::string Title;  // the executable's name without extension unless set
  std::string HelpFile;

  // Asks for help topic context of HelpFile: false when there is no help file.
  // OnHelp, when assigned, shows it and gives the result, else the user interface does;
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
  // Delivers the events queued when it was called, in order (events they post wait for
  // the next call), then the user interface's pending input, then repaints. An
  // exception escaping an event goes to HandleException.
  void ProcessMessages();
  // Delivers the first posted event; false when none was waiting.
  bool DeliverPosted();
  // Runs handler as an event: an exception escaping it goes to HandleException (a fault
  // of the host itself, EHostFault, passes on).
  void dispatch(const std::function<void()>& handler, TObject* sender = nullptr);
  // Runs action where no exception may leave, such as a destructor that still has
  // changes to write: a failure goes to HandleException, so the user is told instead of
  // the changes vanishing. Should that fail as well, the error goes to standard error.
  void report_failure(const std::function<void()>& action, TObject* sender = nullptr) noexcept;

  // OnException when assigned, else ShowException; EAbort is dropped silently.
  void HandleException(TObject* sender, const std::exception& e);
  std::function<void(TObject* sender, const std::exception& e)> OnException;
  // Shows the error message (a period added after a final letter or digit) through
  // show_error when assigned, else the user interface (a message box with the error
  // icon and an OK button, titled with Title), else on standard error.
  void ShowException(const std::exception& e);
  std::function<void(const std::string& title, const std::string& message)> show_error;

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Back to a fresh state for the next test: nothing posted, not terminated, no help
  // file or handlers.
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
  UserInterface* user_interface_ = nullptr;
};

// Runs handler as an event of the program's application object (Application().dispatch).
void dispatch_event(const std::function<void()>& handler);

// The program's application object.
TApplication& Application();

// Where the data shipped with the program lies: "share/lxpack" beside the program's
// "bin" directory when installed (/usr/local/share/lxpack for /usr/local/bin/lxspell),
// else "data" beside it (build/data for build/bin/lxspell).
std::string BundledDataDir();

}  // namespace lx
