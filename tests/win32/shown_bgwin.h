// relayhost's window for the tests that look at what it shows: laid out for a resolution,
// opaque on the screen, its model on the test's clock with setup.ini and the books in
// memory, and its real timers off (each test delivers the ticks it is about).
#pragma once

#include <windows.h>

#include "../support/memory_seams.h"
#include "base/win32/win32_waiter.h"
#include "relay/status_log.h"
#include "ui/bgwin_model.h"
#include "ui/win32/bgwin_window.h"
#include "win32_test_support.h"

namespace ssz::win32test {

class ShownBgwin {
 public:
  ShownBgwin(const Clock& clock, int dpi) : status(clock), model_(window, waiter_, clock, ini_) {
    window.Attach(model_, status, [] {});
    created = window.Create(dpi);
    if (!created) return;
    model_.Load(files_);
    for (int t = 1; t < kBgwinTimerCount; ++t) KillTimer(window.hwnd(), t);
    window.SetAlpha(255);
    window.Show();
  }
  BgwinModel& model() { return model_; }
  // Shows a page at once and returns its window (null when it is not visible).
  HWND ShowPage(int page) {
    model_.ShowPage(page);
    for (HWND p = FindWindowExW(window.hwnd(), nullptr, BgwinWindow::kPageClassName, nullptr); p;
         p = FindWindowExW(window.hwnd(), p, BgwinWindow::kPageClassName, nullptr))
      if (IsWindowVisible(p)) return p;
    return nullptr;
  }

  StatusLog status;
  BgwinWindow window{GetModuleHandleW(nullptr), L"."};
  bool created = false;

 private:
  Win32Waiter waiter_;
  testing::MemorySettings ini_;
  testing::MemoryTextFiles files_;
  BgwinModel model_;
};

}  // namespace ssz::win32test
