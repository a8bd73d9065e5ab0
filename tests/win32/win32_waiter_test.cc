/*
 * Tests Win32Waiter and Win32Clock against this thread's real message queue and the system clock.
 * Each waiter test sets up a TimerWindow, puts a message or a quit in the queue, waits, and then
 * checks which handlers ran and how long the wait lasted. The clock tests compare against
 * GetLocalTime, timeGetTime and the user's long time format; the last test changes that format and
 * then puts it back.
 */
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
  // The interval is USER_TIMER_MAXIMUM, so the real timer never fires during the test. Only the
  // WM_TIMER posted by hand can raise ticks.
  TimerWindow timer(USER_TIMER_MAXIMUM, [&] { ++ticks; });
  // A pending message: the timer's own message, posted by hand.
  PostMessageW(timer.window(), WM_TIMER, 1, 0);
  Win32Waiter waiter;
  // A zero wait must not dispatch anything. The peek below uses PM_NOREMOVE, so it shows the
  // message is still queued without taking it.
  waiter.WaitMs(0);
  EXPECT_EQ(ticks, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, timer.window(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
  // Even a 1 ms wait runs the pending message, so the single tick arrives now.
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
  // 800 ms spans eight 100 ms periods, but only one tick is required, since WM_TIMER is produced
  // only when the queue is otherwise idle and is not queued once per period.
  EXPECT_GE(ticks, 1);
}

TEST(Win32Waiter, AQuitMetDuringTheWaitIsLeftForTheMessageLoop) {
  int ticks = 0;
  TimerWindow timer(10, [&] { ++ticks; });
  // The quit is queued before the wait starts. The waiter meets WM_QUIT first and must leave it in
  // the queue, run none of the 10 ms ticks, and still wait the full 100 ms.
  PostQuitMessage(7);
  Win32Waiter waiter;
  const DWORD start = timeGetTime();
  waiter.WaitMs(100);
  EXPECT_GE(ElapsedMs(start, timeGetTime()), 100u) << "the wait still lasts its time";
  EXPECT_EQ(ticks, 0) << "no events run once the program quits";
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code 7 travels in wParam, which shows this is the same quit message, not one made by
  // the waiter.
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(Win32Clock, ReadsTheLocalTime) {
  const Win32Clock clock;
  SYSTEMTIME before;
  GetLocalTime(&before);
  const LocalTime now = clock.Now();
  EXPECT_TRUE(IsValid(now));
  EXPECT_EQ(now.year, before.wYear);
  // The clock's millisecond counter must stay within 1000 ms of timeGetTime.
  EXPECT_LE(ElapsedMs(timeGetTime(), clock.TickCount()), 1000u);
}

// The status and visitor lines take the long time format the user has set for the system.
TEST(Win32Clock, LongTimeFollowsTheUsersTimeFormat) {
  const Win32Clock clock;
  wchar_t saved[80] = {};
  // The user's format is a per-user setting outside this process, so it is saved here and restored
  // after the cases.
  ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved, 80), 0);
  struct Case {
    const wchar_t* format;
    const char16_t* shown;
  };
  for (const Case c : {Case{L"H:mm:ss", u"9:03:07"}, Case{L"HH:mm:ss", u"09:03:07"},
                       Case{L"H时mm分ss秒", u"9时03分07秒"}}) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, c.format));
    // H gives "9" and HH gives "09", and the characters in the third format pass through unchanged
    // around the fields.
    EXPECT_EQ(clock.LongTime({2026, 1, 1, 9, 3, 7}), c.shown);
  }
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved);
}

}  // namespace
}  // namespace ssz
