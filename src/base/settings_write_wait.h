// A wait that a write of setup.ini ends: the relay loop's wait between passes, so that what
// the price-change assistant writes into the mailbox is forwarded at once.
#pragma once

#include <cstdint>

namespace ssz {

class SettingsWriteWait {
 public:
  virtual ~SettingsWriteWait() = default;
  // Waits like WaitMs, at most `ms` milliseconds; true as soon as setup.ini may have been
  // written since the last such wait (a write in its folder), false after the whole time.
  virtual bool WaitMsOrSettingsWrite(uint32_t ms) = 0;
};

}  // namespace ssz
