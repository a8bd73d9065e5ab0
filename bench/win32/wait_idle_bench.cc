// The processor time an idle WaitMs costs: a 10-second wait without any event, measured as
// processor time (user and kernel, GetProcessTimes) over wall time. The relay loop spends
// nearly all of its life in such waits, so this is the program's idle load.
// For comparison, the same for a loop that polls the counter with Sleep(1) in between.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <cstdio>

#include "base/wait_loop.h"
#include "base/win32/win32_waiter.h"
#include "process_meters.h"

namespace {

constexpr double kTargetPercent = 0.5;

double WallSeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Load {
  double processorMs, wallMs;
  double percent() const { return 100.0 * processorMs / wallMs; }
};

// Processor time and wall time of `wait`.
template <class Wait>
Load Measure(Wait&& wait) {
  const double cpu0 = ssz::bench::ProcessorMs(), wall0 = WallSeconds();
  wait();
  return {ssz::bench::ProcessorMs() - cpu0, 1000 * (WallSeconds() - wall0)};
}

}  // namespace

int main() {
  // A window, as the relay host has, so that the wait has a real message queue to watch.
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ssz::Win32Waiter waiter;
  const Load idle = Measure([&] { waiter.WaitMs(10000); });
  const Load polling = Measure([] {
    const DWORD start = timeGetTime();
    MSG msg;
    while (ssz::ElapsedMs(start, timeGetTime()) < 2000) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(1);
    }
  });
  DestroyWindow(window);
  const bool met = idle.percent() < kTargetPercent;
  // The processor time is counted in steps of the platform's clock (10 to 16 ms).
  std::printf(
      "idle WaitMs(10000): %.0f ms of processor time in %.0f ms, %.3f%% (target: under "
      "%.1f%%) %s\n",
      idle.processorMs, idle.wallMs, idle.percent(), kTargetPercent, met ? "met" : "MISSED");
  std::printf("for comparison, polling with Sleep(1): %.0f ms in %.0f ms, %.3f%%\n",
              polling.processorMs, polling.wallMs, polling.percent());
  return met ? 0 : 1;
}
