// The clock and waiting seams: the core never reads the real clock or sleeps itself.
#pragma once

#include <cstdint>

#include "base/text.h"

namespace ssz {

// A local calendar date and time of day, to the second.
struct LocalTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// Minutes since 1970-01-01 00:00 of a local time, seconds ignored: the difference of two
// of these is the calendar difference of clock minutes (12:00:59 to 12:01:00 is 1).
int64_t MinuteNumber(const LocalTime& t);

// Seconds since 1970-01-01 00:00:00 of a local time: the difference of two of these is the
// time that has really passed between them (12:00:59 to 12:01:00 is 1).
inline int64_t SecondNumber(const LocalTime& t) { return MinuteNumber(t) * 60 + t.second; }

// Whether the fields name a real calendar date and time of day.
bool IsValid(const LocalTime& t);

// The long time format of the target systems (Chinese locale): "H:mm:ss", e.g. "9:03:27".
Text LongTimeText(const LocalTime& t);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
  // The system's millisecond counter; wraps around modulo 2^32.
  virtual uint32_t TickCount() const = 0;
  // A time of day in the system's long time format (the user's setting on Windows);
  // LongTimeText where there is no system to ask.
  virtual Text LongTime(const LocalTime& t) const { return LongTimeText(t); }
};

// WaitMs: waits at least `ms` milliseconds while the program's pending events run.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void WaitMs(uint32_t ms) = 0;
};

}  // namespace ssz
