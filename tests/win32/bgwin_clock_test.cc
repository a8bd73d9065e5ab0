// The lock page's clock redraws cleanly: painted across a change of minute or of hour, the
// page is pixel for pixel the same time painted afresh, at 96, 120 and 144 dpi. The digits
// are larger than their labels; redrawing only the labels left parts of the old digits
// beside the new ones, or cut the new ones.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "base/clock.h"
#include "base/win32/win32_waiter.h"
#include "relay/status_log.h"
#include "ui/bgwin_model.h"
#include "ui/win32/bgwin_window.h"

namespace ssz {
namespace {

class SettableClock : public Clock {
 public:
  LocalTime Now() const override { return now; }
  uint32_t TickCount() const override { return 0; }
  LocalTime now;
};

// What the page window shows, read back from it: 0xRRGGBB per pixel.
std::vector<uint32_t> Shown(HWND page) {
  RECT client{};
  GetClientRect(page, &client);
  const int width = client.right, height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC pageDc = GetDC(page);
  HDC memory = CreateCompatibleDC(pageDc);
  HBITMAP bitmap = CreateDIBSection(pageDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, pageDc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = p[i] & 0xffffff;
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(page, pageDc);
  return pixels;
}

HWND LockPageWindow(HWND main) {
  // The pages are the window's children of the page class, page 0 first.
  return FindWindowExW(main, nullptr, BgwinWindow::kPageClassName, nullptr);
}

struct ClockChange {
  const char* name;
  int fromHour, fromMinute, toHour, toMinute;
};

constexpr ClockChange kChanges[] = {
    {"03:20 -> 03:21", 3, 20, 3, 21},
    {"03:21 -> 03:22", 3, 21, 3, 22},
    {"09:59 -> 10:00", 9, 59, 10, 0},
};

TEST(BgwinClockTest, ThePageAcrossAChangeOfMinuteOrHourEqualsTheSameTimePaintedAfresh) {
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    SettableClock clock;
    Win32Waiter waiter;
    testing::MemorySettings ini;
    testing::MemoryTextFiles files;
    StatusLog status{clock};
    BgwinWindow window{GetModuleHandleW(nullptr), L"."};
    BgwinModel model{window, waiter, clock, ini};
    window.Attach(model, status, [] {});
    ASSERT_TRUE(window.Create(dpi));
    model.Load(files);
    // The real timers stay off: the test delivers the ticks itself.
    for (int t = 1; t < kBgwinTimerCount; ++t) KillTimer(window.hwnd(), t);
    window.SetAlpha(255);
    window.Show();
    model.ShowPage(kLockPage);
    const HWND page = LockPageWindow(window.hwnd());
    ASSERT_TRUE(page && IsWindowVisible(page));
    RECT client{};
    GetClientRect(page, &client);

    // The clock's second: the digits change with the colon hidden, then the colon returns.
    auto tick = [&](int hour, int minute, int second) {
      clock.now = LocalTime{2026, 12, 14, hour, minute, second};
      model.OnClockTick();
      UpdateWindow(page);
      model.OnTimer(BgwinTimer::kColonBlink);
      UpdateWindow(page);
    };
    for (const ClockChange& change : kChanges) {
      SCOPED_TRACE(change.name);
      tick(change.fromHour, change.fromMinute, 58);
      RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const std::vector<uint32_t> before = Shown(page);
      tick(change.toHour, change.toMinute, 0);
      const std::vector<uint32_t> across = Shown(page);
      RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const std::vector<uint32_t> fresh = Shown(page);

      ASSERT_EQ(across.size(), fresh.size());
      ASSERT_FALSE(fresh.empty());
      EXPECT_NE(before, fresh) << "the new time did not reach the screen";
      int differing = 0, firstX = -1, firstY = -1;
      for (size_t i = 0; i < fresh.size(); ++i) {
        if (across[i] == fresh[i]) continue;
        if (differing++ == 0) {
          firstX = static_cast<int>(i % client.right);
          firstY = static_cast<int>(i / client.right);
        }
      }
      EXPECT_EQ(differing, 0) << "pixels left from the old time or cut from the new, the first at "
                              << firstX << "," << firstY;
    }
  }
}

}  // namespace
}  // namespace ssz
