// Tests of the Qt backend run on Qt's offscreen platform with the Qt widgetset installed
// afresh for each test.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "host/application.h"
#include "host/headless.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"

namespace lx::qt::test {

class QtTest : public ::testing::Test {
 protected:
  void SetUp() override { ws = &TQtWidgetSet::install(); }
  void TearDown() override { THeadlessWidgetSet::install(); }

  // The widget of a control's peer, as class W.
  template <class W = QWidget>
  static W* widget_of(const TControl& control) {
    QtPeer* p = peer_of(&control);
    return p ? qobject_cast<W*>(p->widget()) : nullptr;
  }
  // Runs step once the program waits for input (inside a modal loop, for instance).
  static void later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }
  // Lets Qt and the host deliver what is pending.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      Application().ProcessMessages();
    }
  }

  TQtWidgetSet* ws = nullptr;
};

}  // namespace lx::qt::test
