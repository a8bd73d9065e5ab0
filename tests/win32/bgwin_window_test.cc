#include "ui/win32/bgwin_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/memory_seams.h"
#include "base/win32/win32_waiter.h"
#include "relay/status_log.h"
#include "ui/bgwin_model.h"
#include "ui/publisher.h"
#include "ui/skin/skin_art.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

// setup.ini and the books in memory: the window's own behaviour is under test here.
using testing::MemorySettings;

class BgwinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Attach(model, status, [this] {
      if (!dismisserWaits) return;
      inDismisserWait = true;
      waiter.WaitMs(100);
      inDismisserWait = false;
    });
    ASSERT_TRUE(window.Create());
    model.Load(files);
    // The real timers stay off: each test delivers the ticks it is about.
    for (int t = 1; t < kBgwinTimerCount; ++t) KillTimer(window.hwnd(), t);
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
  }
  // The control of the given ID on a page.
  HWND Control(int page, int id) const { return GetDlgItem(Pages()[page], id); }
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
  bool dismisserWaits = false;
  bool inDismisserWait = false;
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
  dismisserWaits = true;
  PostMessageW(w, WM_TIMER, 5, 0);  // the dialog sweep's tick, which waits
  PostMessageW(w, WM_LBUTTONUP, 0, skin);
  // Should the move go on, nothing would end it: a rescue then ends it with a release of its
  // own, so that the test ends either way. Its timer comes only when no posted message waits
  // (timers come last), and it passes over a tick inside the sweep's wait or one with a
  // release already on its way: it acts only when the move loop sits idle and nothing would
  // end it, which is the fault itself, however slowly the machine runs.
  static bool rescued;
  rescued = false;
  static HWND rescuedWindow;
  rescuedWindow = w;
  static const bool* sweepWaits;
  sweepWaits = &inDismisserWait;
  const UINT_PTR rescue = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
    MSG queued;
    if (*sweepWaits ||
        PeekMessageW(&queued, rescuedWindow, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE))
      return;
    rescued = true;
    PostMessageW(rescuedWindow, WM_LBUTTONUP, 0, kMarker);
  });
  PressSkin();
  KillTimer(nullptr, rescue);
  EXPECT_FALSE(rescued) << "the move went on after its release";
}

std::wstring TextOf(HWND control) {
  wchar_t buffer[512] = {};
  GetWindowTextW(control, buffer, 512);
  return buffer;
}

// The places, sizes, fonts, colours and texts of the wizard's, the information pages' and the
// running page's controls and labels, typed from the window's design (not read from the
// code's own tables), checked against the controls the window makes and the labels it paints.
constexpr COLORREF kDesignBlack = RGB(0, 0, 0), kDesignWhite = RGB(255, 255, 255),
                   kDesignRed = RGB(255, 0, 0), kDesignGreen = RGB(0, 128, 0),
                   kDesignPurple = RGB(128, 0, 128), kDesignMagenta = RGB(255, 0, 255),
                   kDesignLightGrey = RGB(192, 192, 192);

struct DesignFont {
  const wchar_t* face;
  int tenthsOfPoint;
  bool bold;
};
constexpr DesignFont kSong12Bold{L"宋体", 120, true}, kSong9Bold{L"宋体", 90, true},
    kSong105Bold{L"宋体", 105, true};

struct EditorDesign {
  Editor id;
  int page, left, top, width, height;
  bool multiLine, readOnly, scrollBars;
  std::optional<DesignFont> font;
  std::optional<COLORREF> text, back;
};

const EditorDesign kEditorDesigns[] = {
    {Editor::kQQ, 4, 1200, 600, 1935, 375, false, false, false, kSong12Bold, kDesignGreen, {}},
    {Editor::kQQnick, 4, 1200, 1080, 1935, 375, false, false, false, kSong12Bold, kDesignGreen, {}},
    {Editor::kFX, 4, 1200, 1680, 1935, 375, false, false, false, kSong12Bold, kDesignPurple, {}},
    {Editor::kFXnick,
     4,
     1200,
     2160,
     1935,
     375,
     false,
     false,
     false,
     kSong12Bold,
     kDesignPurple,
     {}},
    {Editor::kHello1, 5, 240, 840, 2895, 975, true, false, false, kSong9Bold, {}, kDesignLightGrey},
    {Editor::kHello2,
     5,
     240,
     2280,
     2895,
     975,
     true,
     false,
     false,
     kSong9Bold,
     {},
     kDesignLightGrey},
    {Editor::kOuttime,
     6,
     240,
     2040,
     2895,
     975,
     true,
     false,
     false,
     {},
     kDesignMagenta,
     kDesignLightGrey},
    {Editor::kQalist, 7, 120, 1320, 3135, 1455, true, true, true, {}, {}, kDesignLightGrey},
    {Editor::kQuess, 7, 840, 2880, 2295, 375, false, false, false, {}, {}, {}},
    {Editor::kAnswers, 7, 840, 3360, 2295, 615, true, false, false, {}, {}, {}},
    {Editor::kS2long, 16, 120, 960, 3135, 1815, true, true, true, {}, {}, kDesignLightGrey},
    {Editor::kS2longs, 16, 840, 2880, 2295, 375, false, false, false, {}, {}, {}},
    {Editor::kS2longl, 16, 840, 3360, 2295, 975, true, false, false, {}, {}, {}},
};

struct ChoiceDesign {
  Choice id;
  int page, left, top;
  const wchar_t* caption;
  bool option;
};

const ChoiceDesign kChoiceDesigns[] = {
    {Choice::kTimeout10, 6, 240, 960, L"10", true},
    {Choice::kTimeout20, 6, 1320, 960, L"20", true},
    {Choice::kTimeout30, 6, 2160, 960, L"30分钟", true},
    {Choice::kCheckClosew, 6, 240, 1320, L"超时是否关闭旺旺窗口", false},
    {Choice::kGuestlist, 7, 240, 600, L"启用来访登记", false},
};

struct LabelDesign {
  int page, left, top;
  Text text;
  std::optional<COLORREF> colour = std::nullopt;
  std::optional<DesignFont> font = std::nullopt;
  int width = 0;                                   // 0: not part of the design
  std::optional<LabelAlign> align = std::nullopt;  // where the design says it
};

std::vector<LabelDesign> LabelDesigns() {
  const DesignFont hei{L"黑体", 0, true};  // 黑体, of the size the design leaves open
  std::vector<LabelDesign> l = {
      // Titles, back and next of the wizard.
      {3, 120, 240, u"【第一步】加好友 (点击复制)", kDesignBlack, kSong105Bold},
      {4, 120, 240, u"【第二步】设置转发", kDesignBlack, kSong105Bold},
      {5, 120, 240, u"【第三步】设置欢迎辞", kDesignBlack, kSong105Bold},
      {6, 120, 240, u"【第四步】设置超时", kDesignBlack, kSong105Bold},
      {7, 120, 240, u"【第五步】机器人", kDesignBlack, kSong105Bold},
      {8, 120, 240, u"【第六步】测试", kDesignBlack, kSong105Bold},
      // Step 1.
      {3, 240, 720, u"添加【接线专员】为旺旺好友"},
      {3, 240, 1080, Text(u"添加【") + publisher::kRelayQq + u"】为QQ好友"},
      {3, 240, 1440, Text(u"添加【") + publisher::kRelayFetion + u"】为飞信好友"},
      {3, 240, 1800, u"等待QQ自动加您为好友", kDesignRed},
      {3, 240, 2160, u"等待飞信自动加您为好友", kDesignRed},
      {3, 240, 2880, u"【重要说明】"},
      {3, 240, 3240, u"红色部分很重要，非好友无法进行消息转发，请耐心等候，大约需要10分钟。",
       kDesignLightGrey},
      // Step 2: the captions stand in their editors' rows.
      {4, 240, 600, u"转发QQ"},
      {4, 240, 1080, u"QQ昵称", kDesignRed},
      {4, 240, 1680, u"转发飞信"},
      {4, 240, 2160, u"飞信昵称", kDesignRed},
      {4, 840, 2760, u"点击我了解飞信", kDesignWhite},
      // Step 4.
      {6, 240, 600, u"超时时间"},
      {6, 240, 1800, u"超时回复语"},
      // Step 5.
      {7, 2280, 600, u"查看记录", kDesignBlack, kSong9Bold},
      {7, 240, 960, u"现有题库"},
      {7, 240, 2880, u"问题"},
      {7, 240, 3360, u"答案"},
      {7, 840, 4080, u"添 加", kDesignWhite},
      // Step 6: five lines 240 twips apart.
      {8, 240, 600, u"打开《接线专员》的旺旺窗口"},
      {8, 240, 840, u"↓"},
      {8, 240, 1080, u"点击我发送测试消息"},
      {8, 240, 1320, u"↓"},
      {8, 240, 1560, u"收到消息表示测试成功"},
      // The phrase book editor.
      {16, 120, 240, u"自设短语"},
      {16, 840, 4440, u"添 加", kDesignWhite},
      // The running page.
      // The buttons drawn on the page's picture (the design's 720 and 1680, 4560 lie inside
      // them; their 10.5 pt captions need the buttons' size).
      {15, 660, 4520, u"停止转发", kDesignWhite},
      {15, 1650, 4520, u"最小化", kDesignWhite},
      {15, -240, 3720, u" 窗口【ID】格式", kDesignWhite, {}, 1815},
      {15, 1560, 3720, u"数字", kDesignWhite, {}, 855},
      {15, 2400, 3720, u"中文", kDesignWhite, {}, 975},
      // Video tutorials.
      {9, 360, 600, u"视频教程", kDesignWhite},
      {9, 360, 1560, u"一 简介", kDesignWhite},
      {9, 360, 2040, u"二 安装与设置", kDesignWhite},
      {9, 360, 2520, u"三 手机操作演示", kDesignWhite},
      {9, 360, 3000, u"四 手机改价演示", kDesignWhite},
      // Free service.
      {10, 360, 480, u"免费服务", kDesignWhite},
      {10, 120, 960, u"  提供长达1个月的免费服务，无需后台人工操作，自助即可开通。", kDesignWhite,
       hei},
      {10, 120, 1800, u"  长期提供22：00－08：00免费服务，让您高枕无忧。", kDesignWhite, hei},
      {10, 240, 2640, Text(u"有疑问请联系QQ ") + publisher::kSupportQq, kDesignWhite},
      // VIP service.
      {11, 360, 480, u"VIP服务", kDesignWhite},
      {11, 240, 960, u"  提供50人/组专线服务器，转发不遗漏，达到更及时。", kDesignWhite, hei},
      {11, 240, 1560, u"  提供24小时技术支持，为您解答使用中遇到的问题。", kDesignWhite, hei},
      {11, 360, 3000, u"认证代理商列表", kDesignWhite},
      {11,
       240,
       3480,
       Text(u"业务洽谈：QQ ") + publisher::kBusinessQq,
       kDesignWhite,
       {},
       0,
       LabelAlign::kCentre},
      // Hosting service, in black.
      {12, 360, 360, u"托管服务", kDesignBlack},
      {12, 120, 720, u"  提供旺旺E客服7*24小时托管及消息转发服务。", kDesignBlack, hei},
      {12, 120, 1200, u"  享受30人/组高级稳定服务器", kDesignBlack, hei},
      {12, 240, 1560,
       u"效果：\r\n  1，无需安装软件和挂机，上旺发旺旺，下旺发手机，操作全透明，使用更无忧。\r\n"
       u"  2，店铺旺旺24小时在线，搜索不会被刷选，留住访问量。\r\n"
       u"  3，卖家旺旺一下线，托管自动启用并开始转发工作。",
       kDesignBlack, hei},
      {12, 240, 3360, Text(u"业务洽谈：QQ ") + publisher::kBusinessQq, kDesignBlack},
      {12, 240, 3720, u"点我了解托管", kDesignBlack},
      // Description.
      {13, 480, 480, u"软件说明", kDesignWhite},
      {13, 240, 960,
       u"  随身掌柜是一款将来访旺旺消息发送到QQ和飞信，并且能够将手机回复语发回给客户的软件，"
       u"达到卖家不在电脑前仍能照常提供服务的效果。软件设计简洁，实用，稳定，致力于为广大的中小"
       u"淘宝卖家搭建24小时在线服务平台的平台。",
       kDesignWhite, hei, 3015},
      {13, 240, 3120, Text(u"官方网址：") + publisher::kMakerSite, kDesignWhite},
      {13, 240, 3480, Text(u"技术支持：QQ ") + publisher::kSupportQq, kDesignWhite},
      {13, 240, 3840, Text(u"业务洽谈：QQ ") + publisher::kBusinessQq, kDesignWhite},
      {13, 120, 4320, u"精品软件 * 诚招代理", kDesignWhite, {}, 0, LabelAlign::kCentre},
      // About.
      {14, 960, 1080, u"随身掌柜", kDesignWhite, DesignFont{L"宋体", 75, true}, 0,
       LabelAlign::kCentre},
      {14, 1080, 1560, u"4.4", kDesignWhite, kSong105Bold, 0, LabelAlign::kCentre},
  };
  return l;
}

// A control's or label's place on its page: twips to the window's pixels, as the window
// converts them (each edge on its own).
int Span(int from, int length, int dpi) {
  return TwipsToPixels(from + length, dpi) - TwipsToPixels(from, dpi);
}

TEST_F(BgwinWindowTest, EditorsStandWhereTheDesignPutsThemInItsFontsAndColours) {
  for (const EditorDesign& want : kEditorDesigns) {
    SCOPED_TRACE("editor " + std::to_string(static_cast<int>(want.id)));
    HWND edit = Control(want.page, 1000 + static_cast<int>(want.id));
    ASSERT_NE(edit, nullptr);
    // The window rectangle of a child is relative to the main window: back to its page's.
    const RECT r = ChildRect(edit), page = ChildRect(Pages()[want.page]);
    EXPECT_EQ(r.left - page.left, TwipsToPixels(want.left, dpi));
    EXPECT_EQ(r.top - page.top, TwipsToPixels(want.top, dpi));
    EXPECT_EQ(r.right - r.left, Span(want.left, want.width, dpi));
    EXPECT_EQ(r.bottom - r.top, Span(want.top, want.height, dpi));
    const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
    EXPECT_EQ((style & ES_MULTILINE) != 0, want.multiLine);
    EXPECT_EQ((style & ES_READONLY) != 0, want.readOnly);
    EXPECT_EQ((style & WS_HSCROLL) != 0, want.scrollBars);
    EXPECT_EQ((style & WS_VSCROLL) != 0, want.scrollBars);
    if (want.font) {
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof(font),
                 &font);
      EXPECT_STREQ(font.lfFaceName, want.font->face);
      EXPECT_EQ(font.lfWeight >= FW_BOLD, want.font->bold);
      EXPECT_EQ(-font.lfHeight, MulDiv(want.font->tenthsOfPoint, dpi, 720));
    }
    // The colours come from the control-colour message its page answers.
    HDC dc = GetDC(edit);
    const UINT message = want.readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    EXPECT_NE(SendMessageW(Pages()[want.page], message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(edit)),
              0);
    const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    ReleaseDC(edit, dc);
    if (want.text) {
      EXPECT_EQ(text, *want.text);
    }
    if (want.back) {
      EXPECT_EQ(back, *want.back);
    }
  }
}

TEST_F(BgwinWindowTest, CheckBoxesAndOptionButtonsStandWhereTheDesignPutsThem) {
  for (const ChoiceDesign& want : kChoiceDesigns) {
    SCOPED_TRACE(ToUtf8(Text(want.caption, want.caption + wcslen(want.caption))));
    HWND button = Control(want.page, 1100 + static_cast<int>(want.id));
    ASSERT_NE(button, nullptr);
    const RECT r = ChildRect(button), page = ChildRect(Pages()[want.page]);
    EXPECT_EQ(r.left - page.left, TwipsToPixels(want.left, dpi));
    EXPECT_EQ(r.top - page.top, TwipsToPixels(want.top, dpi));
    EXPECT_EQ(TextOf(button), want.caption);
    const LONG_PTR kind = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
    EXPECT_EQ(kind, want.option ? BS_RADIOBUTTON : BS_CHECKBOX);
  }
}

// The page as the window painted it, read back from the page window: 0xRRGGBB per pixel.
std::vector<uint32_t> PaintedPage(HWND page, int width, int height) {
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return win32test::WindowPixels(page, RECT{0, 0, width, height});
}

bool Near(uint32_t rgb, COLORREF c) {
  const int dr = static_cast<int>((rgb >> 16) & 0xff) - GetRValue(c);
  const int dg = static_cast<int>((rgb >> 8) & 0xff) - GetGValue(c);
  const int db = static_cast<int>(rgb & 0xff) - GetBValue(c);
  return dr * dr + dg * dg + db * db <= 40 * 40;
}

TEST_F(BgwinWindowTest, LabelsShowTheDesignsTextsInTheirPlacesFontsAndColours) {
  window.SetAlpha(255);
  window.Show();
  const int width = TwipsToPixels(kPageWidth, dpi), height = TwipsToPixels(kPageHeight, dpi);
  std::map<int, std::pair<std::vector<uint32_t>, std::vector<uint32_t>>> painted;
  std::map<std::pair<int, Text>, size_t> seen;
  for (const LabelDesign& want : LabelDesigns()) {
    SCOPED_TRACE("page " + std::to_string(want.page) + " " + ToUtf8(want.text));
    // The label the window paints with this text on this page (a text shown twice, as the
    // arrows of step 6: the one of the same rank, top to bottom).
    std::vector<const PageLabel*> found;
    for (const PageLabel& l : PageLabels())
      if (l.page == want.page && l.text == want.text) found.push_back(&l);
    const size_t rank = seen[{want.page, want.text}]++;
    ASSERT_GT(found.size(), rank);
    const PageLabel& label = *found[rank];
    EXPECT_EQ(label.rect.left, want.left);
    EXPECT_EQ(label.rect.top, want.top);
    if (want.width) {
      EXPECT_EQ(label.rect.width, want.width);
    }
    if (want.align) {
      EXPECT_EQ(label.align, *want.align);
    }
    if (want.font) {
      EXPECT_EQ(label.font.face == FontFace::kHei ? L"黑体" : L"宋体",
                std::wstring(want.font->face));
      if (want.font->tenthsOfPoint) {
        EXPECT_EQ(label.font.tenthsOfPoint, want.font->tenthsOfPoint);
      }
      EXPECT_EQ(label.font.bold, want.font->bold);
    }
    if (!want.colour) continue;
    EXPECT_EQ(RGB(label.colour >> 16, (label.colour >> 8) & 0xff, label.colour & 0xff),
              *want.colour);
    // On the screen: text of the label's colour where the design puts its first line, which
    // the page's bare picture does not have there.
    auto& [shown, bare] = painted[want.page];
    if (shown.empty()) {
      model.ShowPage(want.page);
      ASSERT_TRUE(IsWindowVisible(Pages()[want.page]));
      shown = PaintedPage(Pages()[want.page], width, height);
      const bool shared = want.page >= kWizardFirstPage && want.page <= kWizardLastPage;
      const skin::Canvas picture =
          skin::PaintPage(shared || want.page == kPhrasePage ? kWizardFirstPage : want.page, dpi);
      bare.resize(shown.size());
      for (int y = 0; y < height && y < picture.height(); ++y)
        for (int x = 0; x < width && x < picture.width(); ++x)
          bare[static_cast<size_t>(y) * width + x] = picture.At(x, y) & 0xffffff;
    }
    const int right = !want.align && want.width == 0
                          ? TwipsToPixels(want.left + 600, dpi)
                          : TwipsToPixels(want.width ? want.left + want.width : kPageWidth, dpi);
    int inked = 0;
    for (int y = std::max(0, TwipsToPixels(want.top, dpi));
         y < std::min(height, TwipsToPixels(want.top + 420, dpi)); ++y)
      for (int x = std::max(0, TwipsToPixels(want.left, dpi)); x < std::min(width, right); ++x) {
        const size_t at = static_cast<size_t>(y) * width + x;
        inked += Near(shown[at], *want.colour) && !Near(bare[at], *want.colour);
      }
    EXPECT_GE(inked, 4) << "no text of its colour where the label should stand";
  }
  // The wizard's splash page shows its picture only.
  for (const PageLabel& l : PageLabels()) EXPECT_NE(l.page, kWizardSplashPage) << ToUtf8(l.text);
}

TEST_F(BgwinWindowTest, TheSellersChangesWriteThroughAndTheStartUpFillDoesNot) {
  // A fresh start with values in setup.ini: each is written back once, by the load itself.
  BgwinWindow second{GetModuleHandleW(nullptr), L"."};
  MemorySettings secondIni;
  secondIni.values = {{u"QQ", u"12"}, {u"hello_1", u"您好\\n欢迎"}, {u"feixin", u"0"}};
  BgwinModel secondModel{second, waiter, clock, secondIni};
  second.Attach(secondModel, status, [] {});
  ASSERT_TRUE(second.Create());
  secondModel.Load(files);
  for (int t = 1; t < kBgwinTimerCount; ++t) KillTimer(second.hwnd(), t);
  auto writes = [&](const std::string& key) {
    int n = 0;
    for (const std::string& line : secondIni.log) n += line.rfind("W " + key + "=", 0) == 0;
    return n;
  };
  EXPECT_EQ(writes("QQ"), 1);
  EXPECT_EQ(writes("hello_1"), 1);
  HWND page4 = FindWindowExW(second.hwnd(), nullptr, BgwinWindow::kPageClassName, nullptr);
  for (int i = 0; i < 4; ++i)
    page4 = FindWindowExW(second.hwnd(), page4, BgwinWindow::kPageClassName, nullptr);
  HWND qq = GetDlgItem(page4, 1000 + static_cast<int>(Editor::kQQ));
  ASSERT_NE(qq, nullptr);
  EXPECT_EQ(TextOf(qq), L"12");

  // Typing: each character writes the whole text.
  secondIni.log.clear();
  SendMessageW(qq, EM_SETSEL, 2, 2);
  SendMessageW(qq, WM_CHAR, L'3', 0);
  SendMessageW(qq, WM_CHAR, L'4', 0);
  EXPECT_EQ(secondIni.log, (std::vector<std::string>{"W QQ=123", "W QQ=1234"}));
  EXPECT_EQ(secondModel.Current().qq, u"1234");
}

TEST_F(BgwinWindowTest, ButtonsAndTheBooksAddButtonWorkThroughTheirControls) {
  HWND closew = Control(6, 1100 + static_cast<int>(Choice::kCheckClosew));
  HWND ten = Control(6, 1100 + static_cast<int>(Choice::kTimeout10));
  HWND thirty = Control(6, 1100 + static_cast<int>(Choice::kTimeout30));
  EXPECT_EQ(SendMessageW(thirty, BM_GETCHECK, 0, 0), BST_CHECKED);  // the design state
  ini.log.clear();
  SendMessageW(closew, BM_CLICK, 0, 0);
  SendMessageW(ten, BM_CLICK, 0, 0);
  EXPECT_EQ(ini.log, (std::vector<std::string>{"W Check_closew=1", "W feixin=0"}));
  EXPECT_EQ(SendMessageW(closew, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(ten, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(thirty, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  HWND quess = Control(7, 1000 + static_cast<int>(Editor::kQuess));
  HWND answers = Control(7, 1000 + static_cast<int>(Editor::kAnswers));
  HWND qalist = Control(7, 1000 + static_cast<int>(Editor::kQalist));
  // Typed, as the seller's keys arrive.
  for (wchar_t c : std::wstring(L"几天到")) SendMessageW(quess, WM_CHAR, c, 0);
  for (wchar_t c : std::wstring(L"三天")) SendMessageW(answers, WM_CHAR, c, 0);
  ASSERT_EQ(model.EditorText(Editor::kQuess), u"几天到");  // else the add would show a box
  for (const PageLabel& l : PageLabels())
    if (l.role == LabelRole::kAddBook && l.index == 0) model.OnLabelClick(l);
  EXPECT_EQ(files.files[u"旺旺客服机器人.txt"], u"几天到----三天\r\n");
  EXPECT_EQ(TextOf(qalist), L"几天到----三天\r\n");
  EXPECT_EQ(TextOf(quess), L"");
  EXPECT_EQ(TextOf(answers), L"");
}

TEST_F(BgwinWindowTest, CopyPutsPlainTextOnTheClipboard) {
  window.CopyToClipboard(u"接线专员");
  ASSERT_TRUE(OpenClipboard(window.hwnd()));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(data)), L"接线专员");
  GlobalUnlock(data);
  CloseClipboard();
}

}  // namespace
}  // namespace ssz
