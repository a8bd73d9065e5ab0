// The loop behind WaitMs, apart from the platform so that it can run on virtual ticks.
#pragma once

#include <cstdint>

namespace ssz {

// Milliseconds from `start` to `now` of a counter that wraps around modulo 2^32: correct as
// long as less than 2^32 ms (about 49.7 days) passed.
constexpr uint32_t ElapsedMs(uint32_t start, uint32_t now) { return now - start; }

// What the loop needs of the platform.
class WaitPlatform {
 public:
  virtual ~WaitPlatform() = default;
  // The millisecond counter.
  virtual uint32_t Ticks() = 0;
  // Runs every pending event of the program.
  virtual void ProcessEvents() = 0;
  // Sleeps until an event arrives or at most `maxMs` milliseconds pass.
  virtual void Idle(uint32_t maxMs) = 0;
  // Whether what the wait also waits for has come (a write of setup.ini): the wait ends.
  virtual bool Woken() { return false; }
};

// Waits at least `ms` milliseconds of `platform`'s counter, running pending events and
// idling in between; a wait of 0 returns at once without running any event. Ends sooner,
// returning true, once the platform says it was woken.
bool RunWait(uint32_t ms, WaitPlatform& platform);

}  // namespace ssz
