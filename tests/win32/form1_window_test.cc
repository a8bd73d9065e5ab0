// The assistant's window under Wine: its controls where the twips put them, Timer1 starting
// the cycle, Command1 restarting it, hiding to the tray and restoring, showing itself for
// the login, and the closing sequence.
#include "pricetool/win32/form1_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "base/win32/scoped.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

class RecordingArea : public BrowserArea {
 public:
  void Attach(HWND area) override { window = area; }
  LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM, bool& handled) override {
    handled = false;
    return 0;
  }
  void OnVisible(bool visible) override { shown.push_back(visible); }
  HWND window = nullptr;
  std::vector<bool> shown;
};

// Runs the thread's messages until `done` holds (up to 20 s).
bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

std::wstring Text(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

RECT ClientRectIn(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class Form1WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<Form1Window>(
        GetModuleHandleW(nullptr), settings_, area_,
        [this] {
          ++steps_;
          return 20u;
        },
        [this] { ++restarts_; });
    ASSERT_TRUE(window_->Create(SW_SHOWNORMAL));
  }
  HWND Child(int id) const { return GetDlgItem(window_->hwnd(), id); }

  testing::MemorySettings settings_;
  RecordingArea area_;
  int steps_ = 0, restarts_ = 0;
  std::unique_ptr<Form1Window> window_;
};

TEST_F(Form1WindowTest, ControlsStandWhereTheirTwipsSayAtTheScreensResolution) {
  const HWND form = window_->hwnd();
  EXPECT_EQ(Text(form), L"改价窗口－随身掌柜专用");
  const int dpi = window_->dpi();
  const auto px = [dpi](int twips) { return PixelsOfTwips(twips, dpi); };
  RECT client;
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, px(11640));
  EXPECT_EQ(client.bottom, px(7485));

  const struct {
    int id;
    const wchar_t* text;
    TwipsRect at;
  } controls[] = {
      {Form1Window::kLabel1Id, L"淘宝改价专用窗口，请勿关闭！", form1::kLabel1},
      {Form1Window::kCommand2Id, L"隐藏到托盘", form1::kCommand2},
      {Form1Window::kCommand1Id, L"地址:(D)", form1::kCommand1},
      {Form1Window::kText1Id, L"", form1::kText1},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    const HWND child = Child(c.id);
    ASSERT_TRUE(child);
    EXPECT_EQ(Text(child), c.text);
    const RECT r = ClientRectIn(form, child);
    EXPECT_EQ(r.left, px(c.at.left));
    EXPECT_EQ(r.top, px(c.at.top));
    EXPECT_EQ(r.right - r.left, px(c.at.width));
  }
  const RECT browser = ClientRectIn(form, area_.window);
  EXPECT_EQ(browser.top, px(1080));
  EXPECT_EQ(browser.right - browser.left, px(11655));
  EXPECT_EQ(browser.bottom - browser.top, px(6375));

  // Label1: bold 12-point 宋体 (in red, which the colour message gives).
  HFONT font =
      reinterpret_cast<HFONT>(SendMessageW(Child(Form1Window::kLabel1Id), WM_GETFONT, 0, 0));
  LOGFONTW logical = {};
  ASSERT_TRUE(GetObjectW(font, sizeof(logical), &logical));
  EXPECT_STREQ(logical.lfFaceName, L"宋体");
  EXPECT_EQ(logical.lfWeight, FW_BOLD);
  EXPECT_EQ(logical.lfHeight, -MulDiv(12, dpi, 72));
  HDC dc = GetDC(form);
  SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(Child(Form1Window::kLabel1Id)));
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
  ReleaseDC(form, dc);
}

TEST_F(Form1WindowTest, Timer1StartsTheCycleOnceAndCommand1RestartsIt) {
  EXPECT_EQ(steps_, 0);
  ASSERT_TRUE(PumpUntil([&] { return steps_ >= 1; }));
  EXPECT_EQ(restarts_, 1);
  // The cycle goes on in steps, past further seconds, without Timer1 restarting it.
  const ULONGLONG started = GetTickCount64();
  ASSERT_TRUE(PumpUntil([&] { return GetTickCount64() - started > 1500 && steps_ > 10; }));
  EXPECT_EQ(restarts_, 1);

  const int before = steps_;
  SendMessageW(Child(Form1Window::kCommand1Id), BM_CLICK, 0, 0);
  EXPECT_EQ(restarts_, 2);
  ASSERT_TRUE(PumpUntil([&] { return steps_ > before; }));
}

TEST_F(Form1WindowTest, HidesToTheTrayAndARestoreFromTheIconShowsItAgain) {
  const HWND form = window_->hwnd();
  ASSERT_TRUE(IsWindowVisible(form));
  ASSERT_FALSE(area_.shown.empty());
  EXPECT_EQ(area_.shown.back(), true);
  SendMessageW(Child(Form1Window::kCommand2Id), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_EQ(area_.shown.back(), false);
  // Other mouse events of the icon change nothing; the left button's release restores.
  SendMessageW(form, WM_MOUSEMOVE, 0, WM_RBUTTONUP);
  EXPECT_FALSE(IsWindowVisible(form));
  SendMessageW(form, WM_MOUSEMOVE, 0, WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(area_.shown.back(), true);
  // The cycle went on meanwhile.
  const int before = steps_;
  ASSERT_TRUE(PumpUntil([&] { return steps_ > before; }));
}

TEST_F(Form1WindowTest, TheLoginMessageShowsAHiddenWindowOnceForEachLogin) {
  const HWND form = window_->hwnd();
  ShowWindow(form, SW_HIDE);
  window_->ShowState(u"请先登陆！");
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(Text(Child(Form1Window::kLabel1Id)), L"请先登陆！");
  // Hidden again during the same login: it stays hidden.
  ShowWindow(form, SW_HIDE);
  window_->ShowState(u"请先登陆！");
  EXPECT_FALSE(IsWindowVisible(form));
  // Other states never show it; the next login does.
  window_->ShowState(u"登陆成功，暂时没有需要修改价格的订单，当有订单会自动通知您！");
  EXPECT_FALSE(IsWindowVisible(form));
  window_->ShowAddress(u"https://trade.example/list");
  EXPECT_EQ(Text(Child(Form1Window::kText1Id)), L"https://trade.example/list");
  window_->ShowState(u"请先登陆！");
  EXPECT_TRUE(IsWindowVisible(form));
}

// Answers the closing warning as the seller would (OK), from another thread, and keeps
// the text it showed.
class WarningAnswerer {
 public:
  explicit WarningAnswerer(HWND owner) : owner_(owner) {
    thread_.reset(CreateThread(nullptr, 0, &Run, this, 0, nullptr));
  }
  ~WarningAnswerer() { WaitForSingleObject(thread_.get(), 25000); }
  std::wstring title, text;

 private:
  static DWORD WINAPI Run(void* p) {
    auto* self = static_cast<WarningAnswerer*>(p);
    for (int i = 0; i < 400; ++i) {
      HWND box = FindWindowW(L"#32770", nullptr);
      if (box && GetWindow(box, GW_OWNER) == self->owner_) {
        self->title = Text(box);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          if (GetDlgCtrlID(c) == 0xFFFF) self->text = Text(c);
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return 0;
      }
      Sleep(50);
    }
    return 1;
  }
  HWND owner_;
  UniqueHandle thread_;
};

TEST_F(Form1WindowTest, ClosingWarnsClearsTheKeysInOrderAndEnds) {
  settings_.values[u"tbchage"] = u"改价 1001 -10";
  const HWND form = window_->hwnd();
  {
    WarningAnswerer answerer(form);
    SendMessageW(form, WM_CLOSE, 0, 0);
    PumpUntil([] { return true; });
    EXPECT_EQ(answerer.title, L"改价");
    EXPECT_EQ(answerer.text,
              L"本窗口是改价窗口，关闭后改价功能将失效！如果需要改价功能，请最小化！");
  }
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(settings_.log, (std::vector<std::string>{"W tborder=", "W tbmsg=", "W tbchage="}));
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // No cycle step ran after the closing began.
  const int steps = steps_;
  PumpUntil([] { return true; });
  EXPECT_EQ(steps_, steps);
}

}  // namespace
}  // namespace ssz
