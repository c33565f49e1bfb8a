// Linked into a compiler program when Qt is found: shows the program's window on the Qt
// backend. Being linked is what registers it.
#include <QApplication>
#include <QWidget>  // complete for the widgetset header's pointers
#include <memory>

#include "compilers/common/window_support.h"
#include "host/ui/forms.h"
#include "host/ui/message_loop.h"
#include "qt/qt_widgetset.h"

namespace {

int run_on_qt(const std::function<lx::TCustomForm*()>& make) {
  static int argc = 1;
  static char name[] = "lxpack";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  lx::qt::TQtWidgetSet::install();
  std::unique_ptr<lx::TCustomForm> form(make());
  lx::SetMainForm(form.get());
  lx::RunApplication();
  lx::SetMainForm(nullptr);
  return 0;
}

[[maybe_unused]] const bool registered = [] {
  lx::program_window_launcher() = run_on_qt;
  return true;
}();

}  // namespace
