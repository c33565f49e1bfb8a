#include "host/application.h"

#include <unistd.h>

#include <cctype>
#include <iostream>

#include "host/errors.h"
#include "host/files.h"

namespace lx {
namespace {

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
  show_error = [](const std::string& title, const std::string& message) {
    std::cerr << title << ": " << message << std::endl;
  };
}

std::string TApplication::ExeName() const { return exe_name_.empty() ? running_executable() : exe_name_; }

bool TApplication::HelpContext(std::int32_t context) {
  if (HelpFile.empty()) return false;
  help_requests.push_back(HelpRequest{HelpFile, context});
  return OnHelp ? OnHelp(HelpFile, context) : true;
}

void TApplication::post(std::function<void()> event) { queue_.push_back(Posted{next_serial_++, std::move(event)}); }

void TApplication::ProcessMessages() {
  // An event may process messages itself; serial numbers keep later events waiting.
  const std::uint64_t limit = next_serial_;
  while (!queue_.empty() && queue_.front().serial < limit) {
    std::function<void()> event = std::move(queue_.front().event);
    queue_.pop_front();
    try {
      if (event) event();
    } catch (const std::exception& e) {
      HandleException(this, e);
    } catch (...) {
      HandleException(this, Exception("Unknown exception"));
    }
  }
}

void TApplication::HandleException(TObject* sender, const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (OnException) OnException(sender, e);
  else ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  if (!message.empty() && std::isalnum(static_cast<unsigned char>(message.back()))) message += '.';
  if (show_error) show_error(Title, message);
}

TApplication& Application() {
  static TApplication application;
  return application;
}

}  // namespace lx
