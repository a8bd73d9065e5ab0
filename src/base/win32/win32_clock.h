// The clock seam on Windows: the local date and time, and the millisecond counter.
#pragma once

#include "base/clock.h"

namespace ssz {

class Win32Clock : public Clock {
 public:
  // GetLocalTime.
  LocalTime Now() const override;
  // timeGetTime.
  uint32_t TickCount() const override;
  // GetTimeFormatW with the user's default locale and format.
  Text LongTime(const LocalTime& t) const override;
};

}  // namespace ssz
