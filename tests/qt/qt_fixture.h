// Tests of the Qt backend run on Qt's offscreen platform with the Qt widgetset installed
// afresh for each test; the helpers drive the controls' widgets as a user does.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "host/core/application.h"
#include "host/ui/edit_controls.h"
#include "host/ui/headless_widgetset.h"
#include "host/ui/list_controls.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"

// Qt's QTRY_ macros report a failure to Qt's test log only, so a GoogleTest test that
// used them would pass when they fail: waits go through wait_for instead.
#undef QTRY_COMPARE
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_COMPARE(...) static_assert(false, "use ASSERT_TRUE(wait_for(...))")
#define QTRY_VERIFY(...) static_assert(false, "use ASSERT_TRUE(wait_for(...))")
#define QTRY_COMPARE_WITH_TIMEOUT(...) static_assert(false, "use ASSERT_TRUE(wait_for(...))")
#define QTRY_VERIFY_WITH_TIMEOUT(...) static_assert(false, "use ASSERT_TRUE(wait_for(...))")

namespace lx::qt::test {

// Runs Qt's event loop until condition holds; false when it still does not after
// timeout_ms. Use as ASSERT_TRUE(wait_for(...)), so a wait that never ends fails.
inline bool wait_for(const std::function<bool()>& condition, int timeout_ms = 5000) {
  return QTest::qWaitFor(condition, timeout_ms);
}

// The widget of a control's peer, as class W.
template <class W = QWidget>
W* widget_of(const TControl& control) {
  QtPeer* p = peer_of(&control);
  return p ? qobject_cast<W*>(p->widget()) : nullptr;
}

// Whether a control (a form, say) is on screen.
inline bool shown(const TControl* control) {
  QWidget* w = control ? widget_of(*control) : nullptr;
  return w && w->isVisible();
}

// A click on a shown, enabled control.
inline void click(const TControl& control) {
  QWidget* w = widget_of(control);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  ASSERT_TRUE(w->isEnabled());
  QTest::mouseClick(w, Qt::LeftButton);
}

// A click on a list box's item, by index or by text.
inline void click_item(const TListBox& list, int index) {
  const TRect r = list.ItemRect(index);
  QTest::mouseClick(widget_of(list), Qt::LeftButton, {}, QPoint(r.Left + 2 + 4, r.Top + 2 + r.Height() / 2));
}
inline void click_item(const TListBox& list, const std::string& text) {
  const int i = list.Items().IndexOf(text);
  ASSERT_GE(i, 0) << text;
  click_item(list, i);
}

// Types text over the whole contents of an edit.
inline void type_into(const TEdit& edit, const QString& text) {
  auto* le = widget_of<QLineEdit>(edit);
  ASSERT_NE(le, nullptr);
  le->setFocus();
  le->selectAll();
  QTest::keyClicks(le, text);
}

// Steps that run one at a time, each once its condition holds, while the program waits
// for input inside a modal loop or a check. Each runs on its own after the poll, since
// what it sets off (a dialog, a message box, the next word) waits for input inside.
class Script {
 public:
  Script() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { step(); });
    poll_.start(5);
  }
  void when(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
  }
  bool done() const { return steps_.empty(); }
  // Runs at every poll before the steps; true when it acted (the steps wait then).
  std::function<bool()> each_poll;

 private:
  void step() {
    if (running_ || (each_poll && each_poll())) return;
    if (steps_.empty() || !steps_.front().first()) return;
    auto action = std::move(steps_.front().second);
    steps_.pop_front();
    running_ = true;
    QTimer::singleShot(0, [this, action] {
      running_ = false;
      action();
    });
  }

  QTimer poll_;
  bool running_ = false;
  std::deque<std::pair<std::function<bool()>, std::function<void()>>> steps_;
};

// The application's font at a size in points (0: as it is), in a face when one is
// named, while it lives (the host's dialogs are scaled to it); the font before comes
// back after.
class ScopedAppFont {
 public:
  explicit ScopedAppFont(int points, const QString& family = {}) : before_(QApplication::font()) {
    if (points <= 0 && family.isEmpty()) return;
    QFont f = before_;
    if (points > 0) f.setPointSize(points);
    if (!family.isEmpty()) f.setFamily(family);
    QApplication::setFont(f);
  }
  ~ScopedAppFont() { QApplication::setFont(before_); }
  ScopedAppFont(const ScopedAppFont&) = delete;
  ScopedAppFont& operator=(const ScopedAppFont&) = delete;

 private:
  QFont before_;
};

class QtTest : public ::testing::Test {
 protected:
  void SetUp() override { ws = &TQtWidgetSet::install(); }
  void TearDown() override { THeadlessWidgetSet::install(); }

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
