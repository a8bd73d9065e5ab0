#include "chatclient/win32/dialog_dismisser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/win32/win32_waiter.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using win32test::TimerWindow;

// A message box of the platform's dialog class whose buttons record the clicks they get
// (the BN_CLICKED that a real button reports to its box), as "<title>:<button>".
class MessageBox {
 public:
  MessageBox(const std::wstring& title, std::vector<std::wstring> buttons,
             std::vector<std::string>& clicks, bool closeOnClick = false)
      : clicks_(clicks), closeOnClick_(closeOnClick) {
    box_ = CreateWindowExW(0, L"#32770", title.c_str(), WS_POPUP | WS_CAPTION, 0, 0, 300, 150,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetPropW(box_, L"ssz.box", this);
    dialogProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    int id = 100;
    for (const std::wstring& text : buttons) {
      CreateWindowExW(0, L"Button", text.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                      10 + (id - 100) * 90, 80, 80, 25, box_, reinterpret_cast<HMENU>(id),
                      GetModuleHandleW(nullptr), nullptr);
      ++id;
    }
  }
  ~MessageBox() {
    if (!IsWindow(box_)) return;
    RemovePropW(box_, L"ssz.box");
    DestroyWindow(box_);
  }
  HWND window() const { return box_; }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<MessageBox*>(GetPropW(w, L"ssz.box"));
    if (self && m == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
      self->clicks_.push_back(ToUtf8(Title(w)) + ":" + ToUtf8(Title(reinterpret_cast<HWND>(lp))));
      if (self->closeOnClick_) {
        PostMessageW(w, WM_APP, 0, 0);  // closes once the click is over
        return 0;
      }
    }
    if (self && m == WM_APP) {
      RemovePropW(w, L"ssz.box");
      DestroyWindow(w);
      return 0;
    }
    return CallWindowProcW(self ? self->dialogProc_ : DefDlgProcW, w, m, wp, lp);
  }
  static Text Title(HWND w) {
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    return Text(reinterpret_cast<const char16_t*>(text));
  }

  std::vector<std::string>& clicks_;
  bool closeOnClick_;
  HWND box_ = nullptr;
  WNDPROC dialogProc_ = nullptr;
};

TEST(DialogDismisser, ClicksOkThenRetryOnBrowserMessageBoxesOnly) {
  std::vector<std::string> clicks;
  Win32Waiter waiter;
  // Made first, so that the sweep meets it after the browser boxes (newest windows first).
  MessageBox other(L"另存为", {L"确定", L"重试(&R)"}, clicks);
  MessageBox noShortcut(L"Microsoft Internet Explorer", {L"重试"}, clicks);
  MessageBox explorer(L"Error - Microsoft Internet Explorer", {L"确定"}, clicks);
  MessageBox page(L"来自网页的消息", {L"重试(&R)", L"取消", L"确定"}, clicks);
  SweepBrowserDialogs(waiter);
  ASSERT_TRUE(win32test::HandlePostedMessages());
  EXPECT_THAT(clicks, ElementsAre("来自网页的消息:确定", "来自网页的消息:重试(&R)",
                                  "Error - Microsoft Internet Explorer:确定"));
}

TEST(DialogDismisser, ASweepWithoutMessageBoxesDoesNothing) {
  std::vector<std::string> clicks;
  MessageBox other(L"来自网页", {L"确定"}, clicks);
  Win32Waiter waiter;
  SweepBrowserDialogs(waiter);
  // A click would have been posted during the sweep: handled before the marker comes back.
  ASSERT_TRUE(win32test::HandlePostedMessages());
  EXPECT_THAT(clicks, IsEmpty());
}

TEST(DialogDismisser, ABoxThatClosesEndsTheSweepTheNextBoxWaitsForTheNextTick) {
  std::vector<std::string> clicks;
  Win32Waiter waiter;
  MessageBox second(L"来自网页的消息 2", {L"确定"}, clicks, true);
  MessageBox first(L"来自网页的消息 1", {L"确定"}, clicks, true);
  SweepBrowserDialogs(waiter);
  EXPECT_THAT(clicks, ElementsAre("来自网页的消息 1:确定"));
  EXPECT_FALSE(IsWindow(first.window()));
  SweepBrowserDialogs(waiter);
  EXPECT_THAT(clicks, ElementsAre("来自网页的消息 1:确定", "来自网页的消息 2:确定"));
}

// Counts how deeply waits run inside each other.
class DepthWaiter : public Waiter {
 public:
  void WaitMs(uint32_t ms) override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    inner_.WaitMs(ms);
    --depth;
  }
  int depth = 0, maxDepth = 0;

 private:
  Win32Waiter inner_;
};

// Under Wine a timer's tick is delivered again inside the wait that its own handler runs:
// without a guard the handler nests; the dismisser's handler never does.
TEST(DialogDismisser, TimerHandlerNeverRunsNestedInsideItself) {
  DepthWaiter waiter;
  int handlerDepth = 0, maxHandlerDepth = 0;
  {
    TimerWindow unguarded(10, [&] {
      ++handlerDepth;
      maxHandlerDepth = std::max(maxHandlerDepth, handlerDepth);
      if (handlerDepth < 3) waiter.WaitMs(100);
      --handlerDepth;
    });
    waiter.WaitMs(300);
  }
  EXPECT_GE(maxHandlerDepth, 2) << "this Wine does not nest timer ticks";

  std::vector<std::string> clicks;
  MessageBox page(L"来自网页的消息", {L"确定"}, clicks);
  BrowserDialogDismisser dismisser(waiter);
  int ticks = 0;
  waiter.maxDepth = 0;
  {
    TimerWindow timer(10, [&] {
      ++ticks;
      dismisser.OnTimer();
    });
    waiter.WaitMs(600);
  }
  // The test's wait, then the sweep's own waits one level below: never a sweep in a sweep.
  EXPECT_EQ(waiter.maxDepth, 2);
  EXPECT_GT(ticks, 2);
  EXPECT_FALSE(clicks.empty());
}

}  // namespace
}  // namespace ssz
