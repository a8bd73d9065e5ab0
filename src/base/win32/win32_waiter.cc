#include "base/win32/win32_waiter.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "base/wait_loop.h"
#include "base/win32/folder_watch.h"

namespace ssz {

namespace {

class ThreadMessages : public WaitPlatform {
 public:
  explicit ThreadMessages(FolderWatch* watch = nullptr) : watch_(watch) {}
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
    // The watch of setup.ini's folder, in a wait that it may end.
    HANDLE written = watch_ ? watch_->handle() : nullptr;
    DWORD result = WAIT_TIMEOUT;
    if (!quit_) {
      // MWMO_INPUTAVAILABLE: also wake for input that an earlier peek saw but left queued.
      result = MsgWaitForMultipleObjectsEx(written ? 1 : 0, &written, maxMs, QS_ALLINPUT,
                                           MWMO_INPUTAVAILABLE);
    } else if (written) {
      result = WaitForSingleObject(written, maxMs);
    } else {
      Sleep(maxMs);
    }
    if (written && result == WAIT_OBJECT_0) {
      woken_ = true;
      watch_->Rearm();
    }
  }
  bool Woken() override { return woken_; }

  ~ThreadMessages() override {
    if (quit_) PostQuitMessage(exitCode_);
  }

 private:
  FolderWatch* watch_;
  bool woken_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace

void Win32Waiter::WaitMs(uint32_t ms) {
  ThreadMessages messages;
  RunWait(ms, messages);
}

bool Win32Waiter::WaitMsOrSettingsWrite(uint32_t ms) {
  ThreadMessages messages(settingsFolder_);
  return RunWait(ms, messages);
}

}  // namespace ssz
