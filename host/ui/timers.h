// A timer: while Enabled with a positive Interval (milliseconds), the widgetset calls
// Tick every Interval, which fires OnTimer.
#pragma once
#include <cstdint>

#include "host/ui/controls.h"

namespace lx {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  int Interval() const { return interval_; }
  void SetInterval(int value);
  // Whether the widgetset is to tick the timer.
  bool active() const { return enabled_ && interval_ > 0; }

  TNotifyEvent OnTimer;
  // One tick: fires OnTimer.
  void Tick();

 private:
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace lx
