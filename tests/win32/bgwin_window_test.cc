#include "ui/win32/bgwin_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <optional>

#include "../support/memory_seams.h"
#include "base/win32/win32_waiter.h"
#include "relay/status_log.h"
#include "ui/bgwin_model.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

// setup.ini and the books in memory: the window's own behaviour is under test here.
using testing::MemorySettings;

class BgwinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Attach(model, status, [] {});
    ASSERT_TRUE(window.Create());
    model.Load(files);
    dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
  }
  // The page child windows, in creation order.
  std::vector<HWND> Pages() const {
    std::vector<HWND> pages;
    for (HWND w = FindWindowExW(window.hwnd(), nullptr, BgwinWindow::kPageClassName, nullptr); w;
         w = FindWindowExW(window.hwnd(), w, BgwinWindow::kPageClassName, nullptr))
      pages.push_back(w);
    return pages;
  }
  RECT ChildRect(HWND child) const {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  Win32Waiter waiter;
  win32test::FixedClock clock{LocalTime{2026, 12, 12, 9, 5, 0}};
  MemorySettings ini;
  testing::MemoryTextFiles files;
  StatusLog status{clock};
  BgwinWindow window{GetModuleHandleW(nullptr), L"."};
  BgwinModel model{window, waiter, clock, ini};
  int dpi = 96;
};

TEST_F(BgwinWindowTest, BorderlessTopmostToolWindowOfThePhonesSizeWithRoundCorners) {
  HWND w = window.hwnd();
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, TwipsToPixels(3855, dpi));
  EXPECT_EQ(r.bottom - r.top, TwipsToPixels(7530, dpi));
  EXPECT_EQ(r.left, TwipsToPixels(4000, dpi));
  const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);  // no taskbar button
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongPtrW(w, GWL_STYLE) & WS_CAPTION);
  wchar_t caption[64] = {};
  GetWindowTextW(w, caption, 64);
  EXPECT_STREQ(caption, L"随身掌柜 - 4.4");

  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(w, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 1, 1));  // the corner is cut by the 68 x 70 ellipse
  EXPECT_FALSE(PtInRegion(region, r.right - r.left - 2, 1));
  EXPECT_TRUE(PtInRegion(region, 40, 1));
  EXPECT_TRUE(PtInRegion(region, (r.right - r.left) / 2, (r.bottom - r.top) / 2));
  DeleteObject(region);
}

TEST_F(BgwinWindowTest, FadeMakesTheWindowLayeredAndKeepsItATopmostToolWindow) {
  for (int i = 0; i < 20; ++i) model.OnFadeInTick();
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window.hwnd(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 100);
  EXPECT_TRUE(flags & LWA_ALPHA);
  const LONG_PTR ex = GetWindowLongPtrW(window.hwnd(), GWL_EXSTYLE);
  EXPECT_TRUE((ex & WS_EX_LAYERED) && (ex & WS_EX_TOOLWINDOW) && (ex & WS_EX_TOPMOST));
}

TEST_F(BgwinWindowTest, PageWindowsFollowThePageModelThroughASlide) {
  const std::vector<HWND> pages = Pages();
  ASSERT_EQ(pages.size(), static_cast<size_t>(kPageCount));
  for (HWND p : pages) EXPECT_FALSE(IsWindowVisible(p));
  window.Show();
  model.ShowPage(kLockPage);
  EXPECT_TRUE(IsWindowVisible(pages[kLockPage]));
  model.ShowPage(kMenuPage);
  EXPECT_FALSE(IsWindowVisible(pages[kLockPage]));
  ASSERT_TRUE(IsWindowVisible(pages[kMenuPage]));
  const RECT menu = ChildRect(pages[kMenuPage]);
  EXPECT_EQ(menu.left, TwipsToPixels(250, dpi));
  EXPECT_EQ(menu.top, TwipsToPixels(kPageTop, dpi));
  EXPECT_EQ(menu.right - menu.left, TwipsToPixels(kPageWidth, dpi));
  EXPECT_EQ(menu.bottom - menu.top, TwipsToPixels(kPageHeight, dpi));
  // mainwinleft lies in front of the pages: the topmost child under its strip is not a page.
  POINT p{TwipsToPixels(100, dpi), TwipsToPixels(kPageTop + 100, dpi)};
  HWND atLeft = ChildWindowFromPointEx(window.hwnd(), p, CWP_SKIPINVISIBLE);
  EXPECT_NE(atLeft, pages[kMenuPage]);
}

// A press on the skin runs the system's move loop until the button's release.
class BgwinMoveTest : public BgwinWindowTest {
 protected:
  void SetUp() override {
    BgwinWindowTest::SetUp();
    window.Show();
    RECT r{};
    GetWindowRect(window.hwnd(), &r);
    skin = MAKELPARAM((r.right - r.left) / 2, 12);
  }
  // Presses the skin; the move loop then reads what the test queued before.
  void PressSkin() { SendMessageW(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, skin); }

  LPARAM skin = 0;
  static constexpr LPARAM kMarker = MAKELPARAM(1, 1);
};

// When the release went missing, the seller's next click must end the move, not start another
// inside it.
TEST_F(BgwinMoveTest, AClickDuringAMoveEndsTheMove) {
  HWND w = window.hwnd();
  // The click's press and release, then a release kept as a marker of what the loop left.
  PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, skin);
  PostMessageW(w, WM_LBUTTONUP, 0, skin);
  PostMessageW(w, WM_LBUTTONUP, 0, kMarker);
  PressSkin();

  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, w, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
      << "the move loop did not run";
  ASSERT_TRUE(PeekMessageW(&msg, w, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
      << "the click started a second move, which read the next release";
  EXPECT_EQ(msg.lParam, kMarker);
}

// The loop dispatches timers; the clock's tick waits, and its wait reads messages. A release
// that arrives then must still end the move.
TEST_F(BgwinMoveTest, AReleaseReadDuringATimersWaitEndsTheMove) {
  HWND w = window.hwnd();
  PostMessageW(w, WM_TIMER, 3, 0);  // the clock's tick, waiting 100 ms for the colon's blink
  PostMessageW(w, WM_LBUTTONUP, 0, skin);
  // Should the move go on, a release every 0.7 s ends it (one may land in a wait of the
  // clock's own ticks again; this period drifts against theirs), so the test ends either way.
  static bool rescued;
  rescued = false;
  static HWND rescuedWindow;
  rescuedWindow = w;
  const UINT_PTR rescue = SetTimer(nullptr, 0, 700, [](HWND, UINT, UINT_PTR, DWORD) {
    rescued = true;
    PostMessageW(rescuedWindow, WM_LBUTTONUP, 0, kMarker);
  });
  PressSkin();
  KillTimer(nullptr, rescue);
  EXPECT_FALSE(rescued) << "the move went on after its release";
}

TEST_F(BgwinWindowTest, SoundsWithoutTheirFilesReturnAtOnce) {
  const DWORD start = GetTickCount();
  window.PlaySound(u"sound/none_such.mp3");
  window.PlaySound(u"sound/start.mp3");
  EXPECT_LT(GetTickCount() - start, 5000u);
}

}  // namespace
}  // namespace ssz
