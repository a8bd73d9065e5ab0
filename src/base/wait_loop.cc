#include "base/wait_loop.h"

namespace ssz {

bool RunWait(uint32_t ms, WaitPlatform& platform) {
  const uint32_t start = platform.Ticks();
  for (;;) {
    const uint32_t elapsed = ElapsedMs(start, platform.Ticks());
    if (elapsed >= ms) return false;
    platform.ProcessEvents();
    if (platform.Woken()) return true;
    // Events may have taken a while: idle only for what is left of the wait.
    const uint32_t now = ElapsedMs(start, platform.Ticks());
    if (now >= ms) return false;
    platform.Idle(ms - now);
    if (platform.Woken()) return true;
  }
}

}  // namespace ssz
