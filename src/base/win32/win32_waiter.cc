#include "base/win32/win32_waiter.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "base/wait_loop.h"

namespace ssz {

namespace {

class ThreadMessages : public WaitPlatform {
 public:
  uint32_t Ticks() override { return timeGetTime(); }

  void ProcessEvents() override {
    if (quit_) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit_ = true;
        exitCode_ = static_cast<int>(msg.wParam);
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  void Idle(uint32_t maxMs) override {
    if (quit_) {
      Sleep(maxMs);
      return;
    }
    // MWMO_INPUTAVAILABLE: also wake for input that an earlier peek saw but left queued.
    MsgWaitForMultipleObjectsEx(0, nullptr, maxMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }

  ~ThreadMessages() override {
    if (quit_) PostQuitMessage(exitCode_);
  }

 private:
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace

void Win32Waiter::WaitMs(uint32_t ms) {
  ThreadMessages messages;
  RunWait(ms, messages);
}

}  // namespace ssz
