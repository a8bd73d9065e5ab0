// WaitMs on Windows: waits on the millisecond counter while the thread's window events run.
#pragma once

#include "base/clock.h"
#include "base/settings_write_wait.h"

namespace ssz {

class FolderWatch;

class Win32Waiter : public Waiter, public SettingsWriteWait {
 public:
  // `settingsFolder`: the watch on setup.ini's folder that ends WaitMsOrSettingsWrite
  // early; none: it waits the whole time.
  explicit Win32Waiter(FolderWatch* settingsFolder = nullptr) : settingsFolder_(settingsFolder) {}

  // Waits at least `ms` ms of timeGetTime (correct across its wrap). Pending messages of
  // this thread are dispatched meanwhile (timer ticks, clicks, repaints, messages sent by
  // other threads); between them the thread sleeps until input arrives, so an idle wait
  // costs next to no processor time. A wait of 0 returns at once without dispatching.
  // A WM_QUIT met on the way ends the dispatching (the wait then just sleeps) and is posted
  // again at the end, for the thread's own message loop to see.
  void WaitMs(uint32_t ms) override;
  // The same, also ended by a write in setup.ini's folder (one since the last such wait
  // counts: the watch keeps it).
  bool WaitMsOrSettingsWrite(uint32_t ms) override;

 private:
  FolderWatch* settingsFolder_;
};

}  // namespace ssz
