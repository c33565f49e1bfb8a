// What the screenshot programs share: the output folder and the failure count, clicks on
// host controls through their Qt widgets, pictures of windows, and steps that wait for a
// window to appear while a modal loop or a check runs.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

#include "host/ui/controls.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"

namespace lxshots {

inline QString g_out;
inline int g_failures = 0;

inline void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

inline void save(QWidget* w, const QString& name) {
  settle();
  const QString path = g_out + u'/' + name;
  if (!w || !w->window()->grab().save(path)) {
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    ++g_failures;
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

inline QWidget* widget_of(const lx::TControl* control) {
  lx::qt::QtPeer* p = control ? lx::qt::peer_of(control) : nullptr;
  return p ? p->widget() : nullptr;
}

inline void click(const lx::TControl* button) {
  if (auto* b = qobject_cast<QAbstractButton*>(widget_of(button))) b->click();
}

// Runs action once ready() holds, polling while a blocking call (a check, a modal
// dialog) waits for input; gives up after a few seconds so a fault cannot hang the run.
// The action waits a moment more: a window may show before it is filled.
inline void when(std::function<bool()> ready, std::function<void()> action, int tries = 400) {
  QTimer::singleShot(10, [=] {
    if (ready()) {
      QTimer::singleShot(300, action);
    } else if (tries > 0) {
      when(ready, action, tries - 1);
    } else {
      std::fprintf(stderr, "a window did not appear\n");
      ++g_failures;
      QApplication::closeAllWindows();
    }
  });
}

inline bool shown(const lx::TControl* form) {
  QWidget* w = widget_of(form);
  return w && w->isVisible();
}

// Takes OUTDIR from the arguments, makes it and installs the Qt widgetset; false (after
// the usage) when it is missing.
inline bool start(int argc, char** argv, const char* program) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", program);
    return false;
  }
  g_out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(g_out);
  lx::qt::TQtWidgetSet::install();
  return true;
}

}  // namespace lxshots
