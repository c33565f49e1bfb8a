/*
 * Keeps the widgetset told of each timer's creation, enabled or interval change, and destruction;
 * a tick fires OnTimer only while active() holds.
 */
#include "host/ui/timers.h"

namespace lx {

TTimer::TTimer(TComponent* owner) : TComponent(owner) { WidgetSet().TimerChanged(*this); }

TTimer::~TTimer() { WidgetSet().TimerDestroyed(*this); }

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  WidgetSet().TimerChanged(*this);
}

void TTimer::SetInterval(int value) {
  if (value == interval_) return;
  interval_ = value;
  WidgetSet().TimerChanged(*this);
}

void TTimer::Tick() {
  if (active() && OnTimer) OnTimer(this);
}

}  // namespace lx
