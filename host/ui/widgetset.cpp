/*
 * Holds the process-wide widgetset in a function-local slot that WidgetSet fills with a headless
 * one on first use, and SetWidgetSet replaces it. The message-box helpers map a button to its
 * modal result and pick the default button. The default TControlPeer::TextReplaced turns any
 * partial text edit into a whole-text Changed notice.
 */
#include "host/ui/widgetset.h"

#include "host/ui/headless_widgetset.h"
#include "host/ui/message_loop.h"

namespace lx {
namespace {
// Being function-local, the slot is built on first call, so WidgetSet works even when called from
// another static initializer.
std::unique_ptr<TWidgetSet>& current() {
  static std::unique_ptr<TWidgetSet> widgetset;
  return widgetset;
}

// Every program that has a widgetset has it as its application's user interface.
[[maybe_unused]] const bool user_interface_installed = (install_user_interface(), true);
}  // namespace

TModalResult button_result(TMsgDlgBtn button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    default: return mrNone;
  }
}

// Buttons are tried in display order; an empty set gives mbOK, and {mbNo, mbCancel} gives mbNo.
TMsgDlgBtn default_button(TMsgDlgButtons buttons) {
  for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp})
    if (buttons.Contains(b)) return b;
  return mbOK;
}

void TControlPeer::TextReplaced(int, int, std::string_view) { Changed(TPeerChange::Text); }

TWidgetSet& WidgetSet() {
  auto& w = current();
  if (!w) w = std::make_unique<THeadlessWidgetSet>();
  return *w;
}

TWidgetSet& SetWidgetSet(std::unique_ptr<TWidgetSet> widgetset) {
  auto& w = current();
  w = widgetset ? std::move(widgetset) : std::make_unique<THeadlessWidgetSet>();
  return *w;
}

}  // namespace lx
