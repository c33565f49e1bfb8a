/*
 * Implements the application object for programs with or without a window. Posted events carry
 * rising serial numbers: DeliverPosted takes the oldest, and ProcessMessages takes those queued
 * when it was called. When a user interface is installed, ProcessMessages then drains its input
 * and repaints. Exceptions from events pass through dispatch or report_failure to HandleException,
 * which prefers OnException, then show_error, then the user interface's error box, then standard
 * error. BundledDataDir prefers an installed share/lxpack directory over a build's data directory.
 */
#include "host/core/application.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "host/core/errors.h"
#include "host/core/files.h"

namespace lx {
namespace {

// Last resort, used when there is no other display or the display itself failed.
void write_error(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

std::string running_executable() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  path.resize(n > 0 ? std::size_t(n) : 0);
  return path;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  const std::string name = ExtractFileName(ExeName());
  Title = name.substr(0, name.size() - ExtractFileExt(name).size());
}

std::string TApplication::ExeName() const { return exe_name_.empty() ? running_executable() : exe_name_; }

bool TApplication::HelpContext(std::int32_t context) {
  if (HelpFile.empty()) return false;
  help_requests.push_back(HelpRequest{HelpFile, context});
  if (OnHelp) return OnHelp(HelpFile, context);
  // Without OnHelp or a user interface, the request is still recorded and reported as handled.
  if (user_interface_) user_interface_->ShowHelp(HelpFile, context);
  return true;
}

void TApplication::post(std::function<void()> event) { queue_.push_back(Posted{next_serial_++, std::move(event)}); }

void TApplication::ProcessMessages() {
  // An event may process messages itself; serial numbers keep later events waiting.
  const std::uint64_t limit = next_serial_;
  while (!queue_.empty() && queue_.front().serial < limit) DeliverPosted();
  if (!user_interface_) return;
  while (user_interface_->ProcessEvent()) {}
  user_interface_->Paint();
}

bool TApplication::DeliverPosted() {
  if (queue_.empty()) return false;
  std::function<void()> event = std::move(queue_.front().event);
  // The event is removed before it runs, so an event that processes messages itself cannot receive
  // it again. An empty function still counts as delivered.
  queue_.pop_front();
  if (event) dispatch(event, this);
  return true;
}

void TApplication::dispatch(const std::function<void()>& handler, TObject* sender) {
  try {
    handler();
  } catch (const EHostFault&) {
    throw;
  } catch (const std::exception& e) {
    HandleException(sender ? sender : this, e);
  } catch (...) {
    HandleException(sender ? sender : this, Exception("Unknown exception"));
  }
}

void TApplication::report_failure(const std::function<void()>& action, TObject* sender) noexcept {
  // If HandleException, or a handler it calls, throws, the first error's text goes to standard
  // error instead. This way nothing escapes this noexcept function.
  const auto report = [&](const std::exception& e) noexcept {
    try {
      HandleException(sender ? sender : this, e);
    } catch (...) {  // the error display failed: the error itself must still be seen
      write_error(Title, e.what());
    }
  };
  try {
    action();
  } catch (const std::exception& e) {
    report(e);
  } catch (...) {
    report(Exception("Unknown exception"));
  }
}

void TApplication::reset() {
  queue_.clear();
  // next_serial_ keeps counting; ProcessMessages compares serials only with a limit taken in the
  // same call.
  terminated_ = false;
  HelpFile.clear();
  OnHelp = nullptr;
  OnException = nullptr;
  help_requests.clear();
}

void TApplication::HandleException(TObject* sender, const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (OnException)
    OnException(sender, e);
  else
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  if (!message.empty() && std::isalnum(static_cast<unsigned char>(message.back()))) message += '.';
  if (show_error)
    show_error(Title, message);
  else if (user_interface_)
    user_interface_->ShowError(Title, message);
  else
    write_error(Title, message);
}

TApplication& Application() {
  static TApplication application;
  return application;
}

std::string BundledDataDir() {
  namespace fs = std::filesystem;
  const fs::path prefix = fs::path(Application().ExeName()).parent_path().parent_path();
  // With the error_code overload a failed check does not throw. It counts as no directory, which
  // leads to "data".
  std::error_code error;
  const fs::path installed = prefix / "share" / "lxpack";
  if (fs::is_directory(installed, error)) return installed.lexically_normal().string();
  // For "/usr/local/bin/lxspell" without /usr/local/share/lxpack, this gives "/usr/local/data".
  return (prefix / "data").lexically_normal().string();
}

void dispatch_event(const std::function<void()>& handler) { Application().dispatch(handler); }

}  // namespace lx
