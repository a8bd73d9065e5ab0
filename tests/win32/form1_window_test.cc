// The assistant's window under Wine: its controls where the twips put them, Timer1 starting
// the cycle, Command1 restarting it, hiding to the tray and restoring, showing itself for
// the login, and the closing sequence.
#include "pricetool/win32/form1_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "../support/recording_diagnostics.h"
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

// The window with a cycle whose steps run on the cycle's thread; a step waits while
// `holdSteps` is set, as a step waits for a browser that hangs.
class Form1WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<Form1Window>(
        GetModuleHandleW(nullptr), settings_, area_,
        [this] {
          ++steps_;
          stepThread_ = GetCurrentThreadId();
          form_->CycleSettings().Write(u"tbmsg", u"step");
          while (holdSteps_) {
            stepWaits_ = true;
            WaitForSingleObject(release_.get(), INFINITE);
          }
          stepWaits_ = false;
          return 20u;
        },
        [this] { ++restarts_; });
    form_ = window_.get();  // for the cycle's thread: window_ changes as the test ends
    ASSERT_TRUE(window_->Create(SW_SHOWNORMAL));
  }
  void TearDown() override {
    holdSteps_ = false;
    SetEvent(release_.get());
    window_.reset();
  }
  HWND Child(int id) const { return GetDlgItem(window_->hwnd(), id); }

  testing::MemorySettings settings_;
  RecordingArea area_;
  std::atomic<int> steps_ = 0, restarts_ = 0;
  std::atomic<DWORD> stepThread_ = 0;
  std::atomic<bool> holdSteps_ = false, stepWaits_ = false;
  UniqueHandle release_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::unique_ptr<Form1Window> window_;
  Form1Window* form_ = nullptr;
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
  // The steps run off the window's thread.
  EXPECT_NE(stepThread_, GetCurrentThreadId());
  // The cycle goes on in steps, past further seconds, without Timer1 restarting it.
  const ULONGLONG started = GetTickCount64();
  ASSERT_TRUE(PumpUntil([&] { return GetTickCount64() - started > 1500 && steps_ > 10; }));
  EXPECT_EQ(restarts_, 1);

  const int before = steps_;
  SendMessageW(Child(Form1Window::kCommand1Id), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return restarts_ == 2 && steps_ > before; }));
}

// A step that waits (a browser starting, hung or stopped) leaves the window working: it hides
// and shows, takes a click on "地址:(D)", and the restart runs once the step has ended.
TEST_F(Form1WindowTest, TheWindowWorksWhileAStepWaitsAndARestartFollowsIt) {
  ASSERT_TRUE(PumpUntil([&] { return steps_ >= 2; }));
  holdSteps_ = true;
  const int held = steps_ + 1;
  ASSERT_TRUE(PumpUntil([&] { return steps_ == held; }));  // this step now waits
  const HWND form = window_->hwnd();
  SendMessageW(Child(Form1Window::kCommand2Id), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(form));
  SendMessageW(form, WM_MOUSEMOVE, 0, WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(form));
  window_->ShowAddress(u"https://trade.example/while-waiting");
  EXPECT_EQ(Text(Child(Form1Window::kText1Id)), L"https://trade.example/while-waiting");
  SendMessageW(Child(Form1Window::kCommand1Id), BM_CLICK, 0, 0);
  // Messages keep flowing; the restart waits for the step.
  const ULONGLONG since = GetTickCount64();
  ASSERT_TRUE(PumpUntil([&] { return GetTickCount64() - since > 300; }));
  EXPECT_EQ(steps_, held);
  EXPECT_EQ(restarts_, 1);
  holdSteps_ = false;
  SetEvent(release_.get());
  ASSERT_TRUE(PumpUntil([&] { return restarts_ == 2 && steps_ > held; }));
}

// A step that does not come back is told in the diagnostic log once, with what the cycle's
// thread waits for; its return is told too, and the steps go on.
TEST_F(Form1WindowTest, AStepThatDoesNotComeBackIsToldOnceWithWhatItWaitsFor) {
  testing::RecordingDiagnostics log;
  std::atomic<int> looks = 0;
  window_->WatchSteps(
      [&] {
        ++looks;
        return std::string("waiting for the answer to Runtime.evaluate");
      },
      /*lateMs=*/1000);
  const auto told = [&](const std::string& part) {
    int count = 0;
    for (const std::string& line : log.lines) count += line.find(part) != std::string::npos;
    return count;
  };
  ASSERT_TRUE(PumpUntil([&] { return steps_ >= 2; }));
  EXPECT_EQ(told("has not come back"), 0);
  holdSteps_ = true;
  ASSERT_TRUE(PumpUntil([&] { return stepWaits_.load(); }));
  const int held = steps_;
  ASSERT_TRUE(PumpUntil([&] { return told("has not come back") > 0; }));
  EXPECT_EQ(told("a step of the order cycle has not come back after 0 s"), 0)
      << "told before the step was late";
  EXPECT_EQ(told("; waiting for the answer to Runtime.evaluate"), 1);
  // Several more looks of the watch while the step still waits: told once for the step.
  const int seen = looks;
  ASSERT_TRUE(PumpUntil([&] { return looks >= seen + 3; }));
  EXPECT_EQ(told("has not come back"), 1);
  EXPECT_EQ(told("came back"), 0);
  holdSteps_ = false;
  SetEvent(release_.get());
  ASSERT_TRUE(PumpUntil([&] { return told("the late step came back after") == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return steps_ > held + 2; }));
  EXPECT_EQ(told("has not come back"), 1);
  EXPECT_EQ(told("has not begun"), 0);
}

// What the cycle shows from its thread reaches Text1 and Label1 through the window's own.
TEST_F(Form1WindowTest, TextsShownFromTheCyclesThreadReachTheControls) {
  window_->RunInCycle([this] {
    form_->ShowAddress(u"https://trade.example/list");
    form_->ShowState(u"请先登陆！");
  });
  ASSERT_TRUE(PumpUntil([&] {
    return Text(Child(Form1Window::kText1Id)) == L"https://trade.example/list" &&
           Text(Child(Form1Window::kLabel1Id)) == L"请先登陆！";
  }));
}

TEST_F(Form1WindowTest, HidesToTheTrayAndARestoreFromTheIconShowsItAgain) {
  if (!FindWindowW(L"Shell_TrayWnd", nullptr)) GTEST_SKIP() << "no notification area here";
  const HWND form = window_->hwnd();
  ASSERT_TRUE(IsWindowVisible(form));
  ASSERT_FALSE(area_.shown.empty());
  EXPECT_EQ(area_.shown.back(), true);
  // The icon's record: the window and its icon (the identifier is the icon's handle).
  NOTIFYICONDATAA icon = {};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = form;
  icon.uID = static_cast<UINT>(GetClassLongPtrW(form, GCLP_HICON));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &icon));  // none before hiding
  SendMessageW(Child(Form1Window::kCommand2Id), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_EQ(area_.shown.back(), false);
  // The notification area holds the icon now: it can be changed.
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &icon));
  // Other mouse events of the icon change nothing; the left button's release restores.
  SendMessageW(form, WM_MOUSEMOVE, 0, WM_RBUTTONUP);
  EXPECT_FALSE(IsWindowVisible(form));
  SendMessageW(form, WM_MOUSEMOVE, 0, WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(area_.shown.back(), true);
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &icon));  // the icon stays
  // The cycle went on meanwhile.
  const int before = steps_;
  ASSERT_TRUE(PumpUntil([&] { return steps_ > before; }));
  Shell_NotifyIconA(NIM_DELETE, &icon);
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

// The cycle runs (each step writes through the cycle's settings) while the window closes:
// the keys are cleared in order, and nothing of the cycle is written after them.
TEST_F(Form1WindowTest, ClosingWarnsClearsTheKeysInOrderAndEnds) {
  settings_.values[u"tbchage"] = u"改价 1001 -10";
  ASSERT_TRUE(PumpUntil([&] { return steps_ >= 3; }));
  const HWND form = window_->hwnd();
  {
    WarningAnswerer answerer(form);
    SendMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(answerer.title, L"改价");
    EXPECT_EQ(answerer.text,
              L"本窗口是改价窗口，关闭后改价功能将失效！如果需要改价功能，请最小化！");
  }
  EXPECT_FALSE(IsWindow(form));
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The cycle's thread has ended: whatever it was doing is over.
  window_.reset();
  const std::vector<std::string> clears = {"W tborder=", "W tbmsg=", "W tbchage="};
  ASSERT_GT(settings_.log.size(), clears.size());
  EXPECT_EQ(settings_.log[settings_.log.size() - 4], "W tbmsg=step");
  EXPECT_TRUE(std::equal(clears.begin(), clears.end(), settings_.log.end() - 3));
  EXPECT_EQ(settings_.values[u"tbchage"], u"");
}

}  // namespace
}  // namespace ssz
