// A waiter on virtual time that is told of setup.ini's writes as the folder's change
// notification tells the real one, for the tests of what a write of the mailbox wakes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/clock.h"
#include "base/settings_write_wait.h"
#include "chatworld/virtual_time.h"
#include "memory_seams.h"

namespace ssz::testing {

// WaitMs on the scenario's virtual time, told of setup.ini's writes as the folder's change
// notification tells the real one: a write since the last such wait ends it at once,
// otherwise the first write does (looked for every millisecond).
class SettingsWriteWaiter : public Waiter, public SettingsWriteWait {
 public:
  SettingsWriteWaiter(VirtualTime& time, MemorySettings& settings)
      : time_(time), settings_(settings) {}
  void WaitMs(uint32_t ms) override { time_.WaitMs(ms); }
  bool WaitMsOrSettingsWrite(uint32_t ms) override {
    for (uint32_t waited = 0; waited < ms; ++waited) {
      if (Written()) {
        ++wakes;
        return true;
      }
      time_.WaitMs(1);
    }
    return false;
  }
  int wakes = 0;

 private:
  bool Written() {
    bool written = false;
    for (; seen_ < settings_.log.size(); ++seen_) written |= settings_.log[seen_][0] == 'W';
    return written;
  }
  VirtualTime& time_;
  MemorySettings& settings_;
  size_t seen_ = 0;
};

}  // namespace ssz::testing
