/*
 * Keeps virtual time as signed milliseconds since 1970-01-01, converted to calendar fields for
 * Now. TickCount is the same count, offset and cut to 32 bits. Events wait in a map keyed by due
 * time and a running sequence number. A wait runs the due events in order, advancing the clock to
 * each one.
 */
#include "chatworld/virtual_time.h"

#include <algorithm>

namespace ssz {

namespace {
constexpr int64_t kMsPerDay = 86400000;

// The civil date of a day number (days since 1970-01-01), proleptic Gregorian calendar.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Months are counted from March here (mp 0 is March), so mp 10 and 11 become January and
  // February and the year is raised by one for them.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
}  // namespace

int64_t LocalMs(const LocalTime& t) { return MinuteNumber(t) * 60000 + t.second * 1000; }

LocalTime LocalFromMs(int64_t ms) {
  // This is floor division, so times before 1970 land on the earlier day: ms -1 gives day -1 and
  // inDay 86399999, which is 23:59:59.
  const int64_t day = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
  const int64_t inDay = ms - day * kMsPerDay;
  LocalTime t;
  CivilFromDays(day, t.year, t.month, t.day);
  t.hour = static_cast<int>(inDay / 3600000);
  t.minute = static_cast<int>(inDay / 60000 % 60);
  t.second = static_cast<int>(inDay / 1000 % 60);
  return t;
}

VirtualTime::VirtualTime(const LocalTime& start, uint32_t startTick)
    : startMs_(LocalMs(start)), nowMs_(startMs_), startTick_(startTick) {}

LocalTime VirtualTime::Now() const { return LocalFromMs(nowMs_); }

uint32_t VirtualTime::TickCount() const {
  // The tick count wraps modulo 2^32 like a real tick counter: startTick 0xFFFFFF00 with 0x200 ms
  // elapsed gives 0x100.
  return startTick_ + static_cast<uint32_t>(static_cast<uint64_t>(nowMs_ - startMs_));
}

void VirtualTime::WaitMs(uint32_t ms) { RunUntil(nowMs_ + ms); }

void VirtualTime::After(uint64_t ms, std::function<void()> event) {
  events_.emplace(std::make_pair(nowMs_ + static_cast<int64_t>(ms), sequence_++), std::move(event));
}

void VirtualTime::At(const LocalTime& when, std::function<void()> event) {
  // A time already past runs at the next wait without moving the clock back.
  events_.emplace(std::make_pair(std::max(LocalMs(when), nowMs_), sequence_++), std::move(event));
}

void VirtualTime::RunUntil(int64_t ms) {
  // Equal due times run in scheduling order because of the sequence number. Each event is
  // extracted before it runs, so it can schedule more events or wait itself, re-entering here. The
  // max keeps the clock from going back when a nested wait has already passed this event's time.
  while (!events_.empty() && events_.begin()->first.first <= ms) {
    auto node = events_.extract(events_.begin());
    nowMs_ = std::max(nowMs_, node.key().first);
    node.mapped()();  // may schedule further events or wait itself
  }
  nowMs_ = std::max(nowMs_, ms);
}

}  // namespace ssz
