// One copy per program folder: the name that stands for a folder, the mutex that tells a
// later copy, the marked window it finds and how it brings that window forward.
#include "base/win32/single_instance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "base/text.h"
#include "base/win32/win32_waiter.h"
#include "ui/win32/price_tool_copy.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::TempPath;

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest() {
    std::filesystem::create_directories(folder_);
    std::filesystem::create_directories(other_);
  }
  ~SingleInstanceTest() override {
    if (window_) DestroyWindow(window_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::remove_all(other_, ignored);
  }

  // A top-level window of this process, hidden, like a running copy's main window.
  HWND Window() {
    window_ = CreateWindowExW(0, L"STATIC", L"running copy", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return window_;
  }

  // Lets the window handle what was posted to it until `done` holds (at most 5 s).
  template <class Done>
  bool Settles(Done done) {
    Win32Waiter waiter;
    for (int i = 0; i < 100 && !done(); ++i) waiter.WaitMs(50);
    return done();
  }

  // A long name with blanks and a letter that has a case beyond ASCII.
  std::wstring folder_ = TempPath(L"ssz one copy Äb folder");
  std::wstring other_ = folder_ + L" other";
  HWND window_ = nullptr;
};

std::wstring Upper(std::wstring text) {
  CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}
std::wstring Lower(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}
std::wstring Slashes(std::wstring text) {
  for (wchar_t& c : text)
    if (c == L'\\') c = L'/';
  return text;
}
std::wstring ShortName(const std::wstring& path) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : path;
}

TEST_F(SingleInstanceTest, EverySpellingOfOneFolderGivesOneNameAndOtherFoldersOrProgramsAnother) {
  const std::wstring name = InstanceName(L"relayhost", folder_);
  const std::wstring spellings[] = {Upper(folder_), Lower(folder_), folder_ + L"\\",
                                    Slashes(folder_), ShortName(folder_)};
  for (const std::wstring& spelling : spellings) {
    EXPECT_EQ(InstanceName(L"relayhost", spelling), name)
        << ToUtf8(Text(spelling.begin(), spelling.end()));
  }
  EXPECT_NE(InstanceName(L"relayhost", other_), name);
  EXPECT_NE(InstanceName(L"pricetool", folder_), name);
  // A kernel object's name: short, and no backslash beyond the namespace it is put in.
  EXPECT_EQ(name.find(L'\\'), std::wstring::npos);
  EXPECT_LT(name.size(), 64u);
}

TEST_F(SingleInstanceTest, OnlyTheFirstCopyOfAFolderRunsUntilItEnds) {
  {
    const SingleInstance first(L"relayhost", folder_);
    EXPECT_TRUE(first.first());
    EXPECT_FALSE(SingleInstance(L"relayhost", Upper(folder_) + L"\\").first());
    EXPECT_TRUE(SingleInstance(L"relayhost", other_).first());
    EXPECT_TRUE(SingleInstance(L"pricetool", folder_).first());
  }
  EXPECT_TRUE(SingleInstance(L"relayhost", folder_).first()) << "the ended copy held on";
}

// relayhost's status answer asks whether 改价 runs from relayhost's folder: its copy's mutex
// tells, not a window with its caption (a copy in another folder has one too).
TEST_F(SingleInstanceTest, ThePriceToolRunsWhileItsCopyOfThisFolderHoldsItsMutex) {
  const PriceToolCopy probe(folder_);
  HWND caption = CreateWindowExW(0, L"STATIC", L"改价窗口－随身掌柜专用", WS_POPUP, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(probe.Running()) << "a window with 改价's caption is no copy of this folder";
  {
    const SingleInstance elsewhere(kPriceToolCopyName, other_);
    EXPECT_FALSE(probe.Running()) << "a copy in another folder";
    const SingleInstance relay(L"relayhost", folder_);
    EXPECT_FALSE(probe.Running()) << "relayhost's own copy";
  }
  DestroyWindow(caption);
  {
    const SingleInstance priceTool(kPriceToolCopyName, Lower(folder_) + L"\\");
    EXPECT_TRUE(probe.Running());
    EXPECT_TRUE(InstanceRunning(kPriceToolCopyName, folder_));
  }
  EXPECT_FALSE(probe.Running()) << "the ended copy";
}

TEST_F(SingleInstanceTest, ALaterCopyFindsTheFirstCopysMarkedWindowOnly) {
  const SingleInstance first(L"relayhost", folder_);
  const SingleInstance later(L"relayhost", folder_);
  EXPECT_EQ(later.FindRunningWindow(0), nullptr);  // nothing marked yet
  HWND window = Window();
  ASSERT_TRUE(window);
  first.MarkWindow(window);
  EXPECT_EQ(later.FindRunningWindow(0), window);
  EXPECT_EQ(SingleInstance(L"relayhost", other_).FindRunningWindow(0), nullptr);
}

TEST_F(SingleInstanceTest, TheRunningWindowComesForwardUnlessItIsHiddenAndToBeLeft) {
  struct Case {
    const char* name;
    int start;  // how the running window is shown before the later copy comes
    HiddenWindow hidden;
    bool visible;  // afterwards
  };
  const Case cases[] = {
      {"hidden, shown", SW_HIDE, HiddenWindow::kShow, true},
      {"hidden, left", SW_HIDE, HiddenWindow::kLeave, false},
      {"minimised, restored", SW_SHOWMINNOACTIVE, HiddenWindow::kLeave, true},
      {"shown, stays", SW_SHOWNORMAL, HiddenWindow::kLeave, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (window_) DestroyWindow(window_);
    HWND window = Window();
    ShowWindow(window, c.start);
    ShowRunningCopy(window, c.hidden);
    if (c.visible) {
      EXPECT_TRUE(Settles([&] { return IsWindowVisible(window) && !IsIconic(window); }));
    } else {
      // Whatever was posted to the window has been handled.
      for (MSG msg; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&msg);
      EXPECT_FALSE(IsWindowVisible(window));
    }
  }
}

// A later copy started while the running copy ends (its window gone) waits for that end and
// then runs as the first; while the running copy's window is there, it shows that window
// (hidden or not, as the later copy was started) and ends.
TEST_F(SingleInstanceTest, ALaterCopyShowsTheRunningWindowOrOutlastsTheEndingCopy) {
  // The running copy: a thread of its own (the mutex is owned by a thread) with its window,
  // handling its messages until told to begin closing (unmark) and then to end.
  HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE unmark = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE unmarked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE end = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<HWND> window{nullptr};
  const auto pumpUntil = [](HANDLE event) {
    while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
      for (MSG msg; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&msg);
  };
  std::thread running([&] {
    const SingleInstance first(L"pricetool", folder_);
    EXPECT_TRUE(first.first());
    HWND own = CreateWindowExW(0, L"STATIC", L"running copy", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    first.MarkWindow(own);
    window = own;
    SetEvent(created);
    pumpUntil(unmark);
    first.UnmarkWindow(own);  // its closing begins
    DestroyWindow(own);
    SetEvent(unmarked);
    WaitForSingleObject(end, INFINITE);
  });
  ASSERT_EQ(WaitForSingleObject(created, 10000), WAIT_OBJECT_0);
  SingleInstance later(L"pricetool", folder_);
  EXPECT_FALSE(later.first());
  // Hidden, and the later copy started hidden: the window stays hidden, the later copy ends.
  EXPECT_FALSE(later.ShowRunningCopyOrOutlastIt(HiddenWindow::kLeave, 10000));
  EXPECT_FALSE(IsWindowVisible(window.load()));
  // Started by the seller: the hidden window is shown.
  EXPECT_FALSE(later.ShowRunningCopyOrOutlastIt(HiddenWindow::kShow, 10000));
  EXPECT_TRUE(Settles([&] { return IsWindowVisible(window.load()) != FALSE; }));

  // The running copy is ending: the later one waits for its end and is the first then.
  SetEvent(unmark);
  ASSERT_EQ(WaitForSingleObject(unmarked, 10000), WAIT_OBJECT_0);
  std::atomic<int> outcome{-1};
  std::thread waiting(
      [&] { outcome = later.ShowRunningCopyOrOutlastIt(HiddenWindow::kShow, 30000) ? 1 : 0; });
  SetEvent(end);
  running.join();
  waiting.join();
  EXPECT_EQ(outcome.load(), 1);
  EXPECT_TRUE(later.first());
  EXPECT_FALSE(SingleInstance(L"pricetool", folder_).first());
  for (HANDLE event : {created, unmark, unmarked, end}) CloseHandle(event);
}

}  // namespace
}  // namespace ssz
