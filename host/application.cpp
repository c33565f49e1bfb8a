/*
 * Implements the application object of a program with forms. A single instance from Application()
 * holds posted events stamped with rising serial numbers. ProcessMessages and HandleMessage
 * deliver those events before the widgetset's input and before repainting. Every event runs
 * through dispatch, which sends an escaping exception to HandleException and then to OnException
 * or the error box, so the program keeps running. Run shows the main form and calls HandleMessage
 * until Terminate sets the flag.
 */
#include "host/application.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "host/controls.h"
#include "host/dialogs.h"
#include "host/errors.h"
#include "host/files.h"
#include "host/forms.h"
#include "host/widgetset.h"

namespace lx {
namespace {

std::string running_executable() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // When readlink fails it returns -1 and the path is empty; otherwise the path is cut to the
  // length readlink wrote.
  path.resize(n > 0 ? std::size_t(n) : 0);
  return path;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  const std::string name = ExtractFileName(ExeName());
  Title = name.substr(0, name.size() - ExtractFileExt(name).size());
  show_error = [](const std::string& title, const std::string& message) {
    MessageDlgCaption(title, message, mtError, {mbOK});
  };
}

std::string TApplication::ExeName() const { return exe_name_.empty() ? running_executable() : exe_name_; }

bool TApplication::HelpContext(std::int32_t context) {
  if (HelpFile.empty()) return false;
  help_requests.push_back(HelpRequest{HelpFile, context});
  if (OnHelp) return OnHelp(HelpFile, context);
  WidgetSet().ShowHelp(HelpFile, context);
  return true;
}

void TApplication::post(std::function<void()> event) { queue_.push_back(Posted{next_serial_++, std::move(event)}); }

void TApplication::ProcessMessages() {
  // An event may process messages itself; serial numbers keep later events waiting.
  const std::uint64_t limit = next_serial_;
  // Serials at or above the limit were posted during this call and wait. With next_serial_ at 2 on
  // entry, an event that posts serial 2 leaves it for the next call.
  while (!queue_.empty() && queue_.front().serial < limit) {
    // The event is taken off the queue before it runs, so a nested ProcessMessages does not
    // deliver it again.
    std::function<void()> event = std::move(queue_.front().event);
    queue_.pop_front();
    if (event) dispatch(event, this);
  }
  while (WidgetSet().ProcessEvents()) {}
  paint_invalidated_controls();
}

// One message at a time, so that a modal loop sees its result after each.
void TApplication::HandleMessage() {
  if (!queue_.empty()) {
    std::function<void()> event = std::move(queue_.front().event);
    queue_.pop_front();
    if (event) dispatch(event, this);
    return;
  }
  if (WidgetSet().ProcessEvents()) return;
  paint_invalidated_controls();
  WidgetSet().WaitMessage();
}

void TApplication::dispatch(const std::function<void()>& handler, TObject* sender) {
  try {
    handler();
  } catch (const EHostFault&) {
    // Faults of the host pass through; any other exception ends only the event that threw it.
    throw;
  } catch (const std::exception& e) {
    HandleException(sender ? sender : this, e);
  } catch (...) {
    HandleException(sender ? sender : this, Exception("Unknown exception"));
  }
}

void TApplication::Run() {
  if (main_form_) main_form_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::reset() {
  queue_.clear();
  terminated_ = false;
  main_form_ = nullptr;
  HelpFile.clear();
  OnHelp = nullptr;
  OnException = nullptr;
  help_requests.clear();
}

void TApplication::HandleException(TObject* sender, const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (OnException) OnException(sender, e);
  else ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  // The unsigned char cast keeps std::isalnum defined for high bytes. "Disk full" gains a period;
  // "Disk full!" does not.
  if (!message.empty() && std::isalnum(static_cast<unsigned char>(message.back()))) message += '.';
  if (show_error) show_error(Title, message);
}

TApplication& Application() {
  static TApplication application;
  return application;
}

std::string BundledDataDir() {
  const std::filesystem::path bin = std::filesystem::path(Application().ExeName()).parent_path();
  // "/x/build/bin/lxspell" gives "/x/build/data".
  return (bin.parent_path() / "data").lexically_normal().string();
}

void dispatch_event(const std::function<void()>& handler) { Application().dispatch(handler); }

}  // namespace lx
