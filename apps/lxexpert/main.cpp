// lxexpert: the spell component's settings form outside a form designer.
//   lxexpert FORM                       edits the spell component stored in FORM (created
//                                       from the defaults when missing) and saves it back
//   lxexpert --languages FILE.lmd...    edits language modules for translators, with
//                                       previews of both dialogs; saves each file back
// Closing the window stores and saves, as its OK button does.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "apps/lxexpert/expert_session.h"
#include "qt/qt_widgetset.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lxexpert"));
  QApplication::setOrganizationName(QStringLiteral("lxpack"));
  std::vector<std::string> args;
  for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
  const bool languages = !args.empty() && args[0] == "--languages";
  if (languages) args.erase(args.begin());
  if (args.empty() || (!languages && args.size() != 1)) {
    std::fprintf(stderr, "usage: lxexpert FORM\n       lxexpert --languages FILE.lmd...\n");
    return 2;
  }
  lx::qt::TQtWidgetSet::install();
  try {
    auto session = languages ? lxexpert::Session::language_files(args) : lxexpert::Session::spell_form(args[0]);
    session->run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lxexpert: %s\n", e.what());
    return 1;
  }
  return 0;
}
