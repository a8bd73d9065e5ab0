#include "base/win32/win32_waiter.h"

#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <mmsystem.h>

#include "base/wait_loop.h"
#include "base/win32/win32_clock.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::TimerWindow;

TEST(Win32Waiter, ZeroReturnsWithoutRunningEventsALongerWaitRunsThem) {
  int ticks = 0;
  TimerWindow timer(USER_TIMER_MAXIMUM, [&] { ++ticks; });
  // A pending message: the timer's own message, posted by hand.
  PostMessageW(timer.window(), WM_TIMER, 1, 0);
  Win32Waiter waiter;
  waiter.WaitMs(0);
  EXPECT_EQ(ticks, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, timer.window(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
  waiter.WaitMs(1);
  EXPECT_EQ(ticks, 1);
}

TEST(Win32Waiter, TimerTicksRunDuringAWaitThatLastsAtLeastItsTime) {
  int ticks = 0;
  TimerWindow timer(100, [&] { ++ticks; });
  Win32Waiter waiter;
  const DWORD start = timeGetTime();
  waiter.WaitMs(800);
  EXPECT_GE(ElapsedMs(start, timeGetTime()), 800u);
  EXPECT_GE(ticks, 1);
}

TEST(Win32Waiter, AQuitMetDuringTheWaitIsLeftForTheMessageLoop) {
  int ticks = 0;
  TimerWindow timer(10, [&] { ++ticks; });
  PostQuitMessage(7);
  Win32Waiter waiter;
  const DWORD start = timeGetTime();
  waiter.WaitMs(100);
  EXPECT_GE(ElapsedMs(start, timeGetTime()), 100u) << "the wait still lasts its time";
  EXPECT_EQ(ticks, 0) << "no events run once the program quits";
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(Win32Clock, ReadsTheLocalTime) {
  const Win32Clock clock;
  SYSTEMTIME before;
  GetLocalTime(&before);
  const LocalTime now = clock.Now();
  EXPECT_TRUE(IsValid(now));
  EXPECT_EQ(now.year, before.wYear);
  EXPECT_LE(ElapsedMs(timeGetTime(), clock.TickCount()), 1000u);
}

}  // namespace
}  // namespace ssz
