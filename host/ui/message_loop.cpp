#include "host/ui/message_loop.h"

#include "host/core/application.h"
#include "host/ui/controls.h"
#include "host/ui/dialogs.h"
#include "host/ui/forms.h"
#include "host/ui/widgetset.h"

namespace lx {
namespace {

TCustomForm*& main_form() {
  static TCustomForm* form = nullptr;
  return form;
}

}  // namespace

// One message at a time, so that a modal loop sees its result after each.
void HandleMessage() {
  if (Application().DeliverPosted()) return;
  if (WidgetSet().ProcessEvents()) return;
  paint_invalidated_controls();
  WidgetSet().WaitMessage();
}

TCustomForm* MainForm() { return main_form(); }
void SetMainForm(TCustomForm* form) { main_form() = form; }

void RunApplication() {
  if (TCustomForm* form = main_form()) form->Show();
  while (!Application().Terminated()) HandleMessage();
}

// The widgetset's part of the application: input, painting, help and error messages.
class WidgetSetInterface final : public TApplication::UserInterface {
 public:
  bool ProcessEvent() override { return WidgetSet().ProcessEvents(); }
  void Paint() override { paint_invalidated_controls(); }
  void WaitMessage() override { WidgetSet().WaitMessage(); }
  void ShowHelp(const std::string& help_file, std::int32_t context) override {
    WidgetSet().ShowHelp(help_file, context);
  }
  void ShowError(const std::string& title, const std::string& message) override {
    MessageDlgCaption(title, message, mtError, {mbOK});
  }
};

void install_user_interface() {
  static WidgetSetInterface ui;
  Application().set_user_interface(&ui);
}

}  // namespace lx
