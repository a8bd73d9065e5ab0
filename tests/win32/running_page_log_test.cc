// The running page's log is drawn from outlines, smoothed at their edges, in a face made for
// reading: at 96 dpi its 9 pt lines were a 12-pixel bitmap strike (宋体, or the face that
// stands for it under Wine), hard to read.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "shown_bgwin.h"
#include "ui/win32/cjk_face.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

TEST(RunningPageLogTest, TheLogIsDrawnFromSmoothedOutlinesAt96Dpi) {
  if (std::wstring(ReadableCjkFace()) == L"宋体")
    GTEST_SKIP() << "none of the outline faces for Chinese is installed here";
  win32test::FixedClock clock{LocalTime{2026, 12, 14, 16, 21, 47}};
  win32test::ShownBgwin shown(clock, 96);
  ASSERT_TRUE(shown.created);
  const HWND page = shown.ShowPage(kRunningPage);
  ASSERT_TRUE(page);
  // The log's first lines, without and with text.
  const RECT lines{TwipsToPixels(kLabelmsgRect.left, 96), TwipsToPixels(kLabelmsgRect.top, 96),
                   TwipsToPixels(kLabelmsgRect.left + kLabelmsgRect.width, 96),
                   TwipsToPixels(kLabelmsgRect.top + 600, 96)};
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<uint32_t> empty = win32test::WindowPixels(page, lines);
  shown.status.Add(u" 转发消息给手机");
  shown.status.Add(u" 小美 来访");
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<uint32_t> written = win32test::WindowPixels(page, lines);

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
