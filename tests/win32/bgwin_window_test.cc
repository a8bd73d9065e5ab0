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

TEST_F(BgwinWindowTest, EditorsAndButtonsStandOnTheirPagesInTheirFontsAndColours) {
  for (const EditorDesign& design : Editors()) {
    SCOPED_TRACE(ToUtf8(design.name));
    HWND edit = Control(design.page, 1000 + static_cast<int>(design.id));
    ASSERT_NE(edit, nullptr);
    const RECT r = ChildRect(edit);
    // The window rectangle of a child is relative to the main window: back to its page's.
    const RECT page = ChildRect(Pages()[design.page]);
    EXPECT_EQ(r.left - page.left, TwipsToPixels(design.rect.left, dpi));
    EXPECT_EQ(r.top - page.top, TwipsToPixels(design.rect.top, dpi));
    EXPECT_EQ(r.right - r.left, TwipsToPixels(design.rect.left + design.rect.width, dpi) -
                                    TwipsToPixels(design.rect.left, dpi));
    const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
    EXPECT_EQ((style & ES_MULTILINE) != 0, design.kind != EditorKind::kLine);
    EXPECT_EQ((style & ES_READONLY) != 0, design.kind == EditorKind::kReadOnly);
    EXPECT_EQ((style & WS_HSCROLL) != 0, design.kind == EditorKind::kReadOnly);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_STREQ(font.lfFaceName, L"宋体");
    EXPECT_EQ(font.lfWeight >= FW_BOLD, design.font.bold);
    EXPECT_EQ(-font.lfHeight, MulDiv(design.font.tenthsOfPoint, dpi, 720));
    // The colours come from the control-colour message its page answers.
    HDC dc = GetDC(edit);
    const UINT message = design.kind == EditorKind::kReadOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    EXPECT_NE(SendMessageW(Pages()[design.page], message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(edit)),
              0);
    const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    ReleaseDC(edit, dc);
    EXPECT_EQ(text, RGB(design.textColour >> 16, (design.textColour >> 8) & 0xff,
                        design.textColour & 0xff));
    EXPECT_EQ(back, RGB(design.backColour >> 16, (design.backColour >> 8) & 0xff,
                        design.backColour & 0xff));
  }
  for (const ChoiceDesign& design : Choices()) {
    SCOPED_TRACE(ToUtf8(design.caption));
    HWND button = Control(design.page, 1100 + static_cast<int>(design.id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(TextOf(button),
              std::wstring(design.caption,
                           design.caption + std::char_traits<char16_t>::length(design.caption)));
    const LONG_PTR kind = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
    EXPECT_EQ(kind, design.isOption ? BS_RADIOBUTTON : BS_CHECKBOX);
  }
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
