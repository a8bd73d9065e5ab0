// The processor time of the running page's animation: one repaint of its line (the view's
// whole path for a frame: drawing off screen and the copy to the page's own DC), and
// the animation as it runs (its timer's ticks, each 26 frames 50 ms apart) over wall time,
// and the same waits without any drawing.
// The seller's window shows this page for hours while it forwards, so it is most of the
// program's idle load there.
#include <windows.h>
// After windows.h, which it needs.

#include <cstdio>

#include "../../tests/support/memory_seams.h"
#include "base/win32/win32_clock.h"
#include "base/win32/win32_waiter.h"
#include "process_meters.h"
#include "relay/status_log.h"
#include "ui/bgwin_layout.h"
#include "ui/bgwin_model.h"
#include "ui/win32/bgwin_window.h"

namespace {

constexpr double kTargetPercent = 1.0;

}  // namespace

int main() {
  ssz::Win32Waiter waiter;
  ssz::Win32Clock clock;
  ssz::testing::MemorySettings ini;
  ssz::testing::MemoryTextFiles files;
  ssz::StatusLog status{clock};
  ssz::BgwinWindow window{GetModuleHandleW(nullptr), L"."};
  ssz::BgwinModel model{window, waiter, clock, ini};
  window.Attach(model, status, [] {});
  if (!window.Create()) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  model.Load(files);
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  for (int i = 0; i < 40; ++i) model.OnFadeInTick();
  model.ShowPage(ssz::kRunningPage);
  for (int i = 0; i < 40; ++i) status.Add(u"窗口【1001】小美：你好，在吗？这件衣服有黑色的吗");
  waiter.WaitMs(500);

  constexpr int kPaints = 2000;
  const double kib0 = ssz::bench::WorkingSetKib();
  const double paint0 = ssz::bench::ProcessorMs();
  for (int i = 0; i < kPaints; ++i) {
    window.Changed(ssz::BgwinArea::kAnimation);
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  const double perPaint = (ssz::bench::ProcessorMs() - paint0) / kPaints;
  const double kibPerPaint = (ssz::bench::WorkingSetKib() - kib0) / kPaints;
  const double kib1 = ssz::bench::WorkingSetKib();
  for (int i = 0; i < 500; ++i) {
    status.Add(u"窗口【1002】阿杰：这个保温杯能便宜点吗？可以改价不");
    window.Changed(ssz::BgwinArea::kStatus);
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  const double kibPerStatus = (ssz::bench::WorkingSetKib() - kib1) / 500;

  const DWORD wall0 = GetTickCount();
  const double running0 = ssz::bench::ProcessorMs();
  for (int tick = 0; tick < 20; ++tick) model.OnAnimationTick();
  const double wallMs = GetTickCount() - wall0;
  const double percent = 100 * (ssz::bench::ProcessorMs() - running0) / wallMs;

  // The same 20 wake-ups a second without drawing: the floor of any 20-frame animation.
  const DWORD waits0 = GetTickCount();
  const double waitsCpu0 = ssz::bench::ProcessorMs();
  for (int i = 0; i < 200; ++i) waiter.WaitMs(50);
  const double waitsPercent =
      100 * (ssz::bench::ProcessorMs() - waitsCpu0) / (GetTickCount() - waits0);

  const bool met = percent < kTargetPercent;
  std::printf("one repaint of the animation's line: %.3f ms of processor time, %+.3f KiB\n",
              perPaint, kibPerPaint);
  std::printf("one status line added and shown: %+.3f KiB\n", kibPerStatus);
  std::printf(
      "the running animation: %.2f%% of a processor over %.0f ms (target: under %.1f%% "
      "for the whole program) %s\n",
      percent, wallMs, kTargetPercent, met ? "met" : "MISSED");
  std::printf("  of which waking 20 times a second (WaitMs(50) alone): %.2f%%\n", waitsPercent);
  return met ? 0 : 1;
}
