// The lock page's clock redraws cleanly: painted across a change of minute or of hour, the
// page is pixel for pixel the same time painted afresh, at 96, 120 and 144 dpi. The digits
// are larger than their labels; redrawing only the labels left parts of the old digits
// beside the new ones, or cut the new ones.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "shown_bgwin.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

// What the page window shows, all of it.
std::vector<uint32_t> Shown(HWND page) {
  RECT client{};
  GetClientRect(page, &client);
  return win32test::WindowPixels(page, client);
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
    win32test::FixedClock clock{LocalTime{2026, 12, 14, 0, 0, 0}};
    win32test::ShownBgwin shown(clock, dpi);
    ASSERT_TRUE(shown.created);
    const HWND page = shown.ShowPage(kLockPage);
    ASSERT_TRUE(page);
    RECT client{};
    GetClientRect(page, &client);

    // The clock's second: the digits change with the colon hidden, then the colon returns.
    auto tick = [&](int hour, int minute, int second) {
      clock.Set(LocalTime{2026, 12, 14, hour, minute, second});
      shown.model().OnClockTick();
      UpdateWindow(page);
      shown.model().OnTimer(BgwinTimer::kColonBlink);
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
