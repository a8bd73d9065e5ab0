// The window's timers as the model sees them: which are on, switched through the shell.
#pragma once

#include "ui/bgwin_shell.h"

namespace ssz {

class BgwinTimers {
 public:
  explicit BgwinTimers(BgwinShell& shell) : shell_(shell) {}
  BgwinTimers(const BgwinTimers&) = delete;
  BgwinTimers& operator=(const BgwinTimers&) = delete;

  // Turns a timer on (a new interval starts now) or off.
  void Set(BgwinTimer timer, bool on) {
    on_[static_cast<int>(timer)] = on;
    shell_.EnableTimer(timer, on);
  }
  bool enabled(BgwinTimer timer) const { return on_[static_cast<int>(timer)]; }

 private:
  BgwinShell& shell_;
  bool on_[kBgwinTimerCount] = {};
};

}  // namespace ssz
