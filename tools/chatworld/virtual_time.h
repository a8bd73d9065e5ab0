// VirtualTime: a clock and a waiter for tests and benchmarks. A wait advances the virtual
// clock at once and runs, in time order, the events scheduled inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "base/clock.h"

namespace ssz {

class VirtualTime : public Clock, public Waiter {
 public:
  explicit VirtualTime(const LocalTime& start, uint32_t startTick = 0);

  LocalTime Now() const override;
  uint32_t TickCount() const override;
  // Advances the clock by `ms`, running every event due up to then (events may wait too).
  void WaitMs(uint32_t ms) override;

  // Schedules `event` `ms` milliseconds from now, or at a local time.
  void After(uint64_t ms, std::function<void()> event);
  void At(const LocalTime& when, std::function<void()> event);
  // Milliseconds since the start.
  int64_t ElapsedMs() const { return nowMs_ - startMs_; }
  bool HasPendingEvents() const { return !events_.empty(); }

 private:
  void RunUntil(int64_t ms);

  int64_t startMs_;
  int64_t nowMs_;
  uint32_t startTick_;
  uint64_t sequence_ = 0;
  std::map<std::pair<int64_t, uint64_t>, std::function<void()>> events_;
};

// Milliseconds since 1970-01-01 00:00:00 of a local time, and back.
int64_t LocalMs(const LocalTime& t);
LocalTime LocalFromMs(int64_t ms);

}  // namespace ssz
