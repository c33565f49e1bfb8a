// The application object of a program, usable without a window: the path of the
// running executable, the help file and help requests, a queue of posted events that
// ProcessMessages delivers, and the handling of an exception that escapes an event:
// it is shown as an error message and the program keeps running.
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "host/classes.h"

namespace lx {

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
  // OnHelp, when assigned, shows it and gives the result; every request is also kept
  // in help_requests.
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

  // OnException when assigned, else ShowException; EAbort is dropped silently.
  void HandleException(TObject* sender, const std::exception& e);
  std::function<void(TObject* sender, const std::exception& e)> OnException;
  // Shows the error message (a period added after a final letter or digit) through
  // show_error, which the widgetset replaces; the default writes "Title: message" to
  // the standard error stream.
  void ShowException(const std::exception& e);
  std::function<void(const std::string& title, const std::string& message)> show_error;

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

 private:
  std::string exe_name_;
  struct Posted {
    std::uint64_t serial;
    std::function<void()> event;
  };
  std::deque<Posted> queue_;
  std::uint64_t next_serial_ = 0;
  bool terminated_ = false;
};

// The program's application object.
TApplication& Application();

}  // namespace lx
