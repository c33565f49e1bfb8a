// lxdemo: an editor window with the spell checker, live spelling and the thesaurus.
//   lxdemo [FILE]    FILE (UTF-8 text) opens in the plain-text editor
#include <QApplication>
#include <QStandardPaths>

#include "apps/lxdemo/demo_window.h"
#include "qt/qt_widgetset.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lxdemo"));
  QApplication::setOrganizationName(QStringLiteral("lxpack"));
  lx::qt::TQtWidgetSet::install();

  const QString config_dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  lxdemo::Services services(config_dir.toStdString());
  lxdemo::DemoWindow window(services);
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) window.open_file(args[1]);
  window.show();
  return QApplication::exec();
}
