// The running page's log is drawn from outlines, smoothed at their edges, in a face made for
// reading: at 96 dpi its 9 pt lines were a 12-pixel bitmap strike (宋体, or the face that
// stands for it under Wine), hard to read.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "base/win32/win32_waiter.h"
#include "relay/status_log.h"
#include "ui/bgwin_model.h"
#include "ui/win32/bgwin_window.h"
#include "ui/win32/cjk_face.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

// The page window's pixels in `area`, read back from it: 0xRRGGBB each.
std::vector<uint32_t> Shown(HWND page, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC pageDc = GetDC(page);
  HDC memory = CreateCompatibleDC(pageDc);
  HBITMAP bitmap = CreateDIBSection(pageDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, pageDc, area.left, area.top, SRCCOPY);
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

TEST(RunningPageLogTest, TheLogIsDrawnFromSmoothedOutlinesAt96Dpi) {
  if (std::wstring(ReadableCjkFace()) == L"宋体")
    GTEST_SKIP() << "none of the outline faces for Chinese is installed here";
  win32test::FixedClock clock{LocalTime{2026, 12, 14, 16, 21, 47}};
  Win32Waiter waiter;
  testing::MemorySettings ini;
  testing::MemoryTextFiles files;
  StatusLog status{clock};
  BgwinWindow window{GetModuleHandleW(nullptr), L"."};
  BgwinModel model{window, waiter, clock, ini};
  window.Attach(model, status, [] {});
  ASSERT_TRUE(window.Create(96));
  model.Load(files);
  for (int t = 1; t < kBgwinTimerCount; ++t) KillTimer(window.hwnd(), t);
  window.SetAlpha(255);
  window.Show();
  model.ShowPage(kRunningPage);
  HWND page = nullptr;
  for (HWND p = FindWindowExW(window.hwnd(), nullptr, BgwinWindow::kPageClassName, nullptr); p;
       p = FindWindowExW(window.hwnd(), p, BgwinWindow::kPageClassName, nullptr))
    if (IsWindowVisible(p)) page = p;
  ASSERT_TRUE(page);
  // The log's first lines, without and with text.
  const RECT lines{TwipsToPixels(kLabelmsgRect.left, 96), TwipsToPixels(kLabelmsgRect.top, 96),
                   TwipsToPixels(kLabelmsgRect.left + kLabelmsgRect.width, 96),
                   TwipsToPixels(kLabelmsgRect.top + 600, 96)};
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<uint32_t> empty = Shown(page, lines);
  status.Add(u" 转发消息给手机");
  status.Add(u" 小美 来访");
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<uint32_t> written = Shown(page, lines);

  // White text on the dark panel: a bitmap strike changes pixels to white only; smoothed
  // outlines also give the pixels that a stroke's edge covers in part a grey between.
  int changed = 0, partial = 0;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == empty[i]) continue;
    ++changed;
    const int green = static_cast<int>((written[i] >> 8) & 0xff);
    if (green < 200) ++partial;
  }
  ASSERT_GT(changed, 100) << "the log's lines did not reach the screen";
  EXPECT_GT(partial * 5, changed) << "only " << partial << " of " << changed
                                  << " pixels of the text are smoothed: a bitmap face";
}

}  // namespace
}  // namespace ssz
