// Helpers shared by the Win32 tests: a fixed clock, a window that ticks a timer, a window's
// pixels as shown, and a second process showing a chat client conversation
// (programs/fake_chat_client.cc).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/win32/scoped.h"
#include "base/win32/wide_string.h"
#include "base/win32/win32_waiter.h"

namespace ssz::win32test {

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime now) : now_(now) {}
  LocalTime Now() const override { return now_; }
  void Set(LocalTime now) { now_ = now; }
  uint32_t TickCount() const override { return tick_; }
  // The millisecond counter moves on (the time of day stays).
  void AdvanceTick(uint32_t ms) { tick_ += ms; }

 private:
  LocalTime now_;
  uint32_t tick_ = 0;
};

// A Win32Waiter whose waits move a FixedClock's millisecond counter on by the time waited,
// so that what is timed by the counter (the steps of typing a text) goes on, and nothing
// else moves it.
class TickingWaiter : public Waiter {
 public:
  explicit TickingWaiter(FixedClock& clock) : clock_(clock) {}
  void WaitMs(uint32_t ms) override {
    waiter_.WaitMs(ms);
    clock_.AdvanceTick(ms);
  }

 private:
  FixedClock& clock_;
  Win32Waiter waiter_;
};

// A message-only window whose timer calls `onTick` every `intervalMs` while messages run.
class TimerWindow {
 public:
  TimerWindow(UINT intervalMs, std::function<void()> onTick) : onTick_(std::move(onTick)) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      auto* self = reinterpret_cast<TimerWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
      if (m == WM_TIMER && self) {
        self->onTick_();
        return 0;
      }
      return DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SszTestTimerWindow";
    RegisterClassW(&wc);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(window_, 1, intervalMs, nullptr);
  }
  ~TimerWindow() {
    KillTimer(window_, 1);
    DestroyWindow(window_);
  }
  HWND window() const { return window_; }

 private:
  std::function<void()> onTick_;
  HWND window_ = nullptr;
};

// Handles this thread's messages until everything posted before the call has been handled:
// a marker posted now comes after it in the queue. A check that something did not happen
// follows this, the positive sign that it would have happened by now. False when the marker
// did not come back within 10 s.
inline bool HandlePostedMessages() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_APP) {
      *reinterpret_cast<bool*>(GetWindowLongPtrW(w, GWLP_USERDATA)) = true;
      return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
  };
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"SszTestPostedMarker";
  RegisterClassW(&wc);  // fails harmlessly when already registered
  bool seen = false;
  HWND marker = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
  if (!marker) return false;
  SetWindowLongPtrW(marker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  PostMessageW(marker, WM_APP, 0, 0);
  const ULONGLONG until = GetTickCount64() + 10000;
  MSG msg;
  while (!seen && GetTickCount64() < until) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
  DestroyWindow(marker);
  return seen;
}

inline std::wstring TestFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

inline std::wstring TempPath(const std::wstring& name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return folder + name + L"." + std::to_wstring(GetCurrentProcessId());
}

// The Unix path (UTF-8) of a Windows path under Wine, for a Linux program; empty elsewhere.
inline std::string UnixPath(const std::wstring& path) {
  using ToUnix = char* (*)(const wchar_t*);
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  char* unix = toUnix(path.c_str());
  std::string result = unix ? unix : "";
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// Runs `script` with /bin/sh (a Linux program, as Wine starts it: no handle to wait on) with
// `argument`'s Unix path as $1, and waits until it has written "done" to its outcome file
// (at most 10 s).
inline bool RunLinuxShell(const std::string& script, const std::wstring& argument) {
  const std::wstring file = TempPath(L"ssz_test_script.sh"), done = TempPath(L"ssz_test_done");
  DeleteFileW(done.c_str());
  std::ofstream(file.c_str(), std::ios::binary) << script << "\necho done >\"$2\"\n";
  std::wstring command = L"/bin/sh \"" + WideString(FromUtf8(UnixPath(file))) + L"\" \"" +
                         WideString(FromUtf8(UnixPath(argument))) + L"\" \"" +
                         WideString(FromUtf8(UnixPath(done))) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return false;
  }
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  for (int i = 0; i < 100; ++i) {
    if (GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(100);
  }
  return false;
}

// Stops (SIGSTOP) the Linux browser that holds the profile in `profile`: it answers nothing
// from then on.
inline bool StopBrowserOf(const std::wstring& profile) {
  return RunLinuxShell("l=$(readlink -- \"$1/SingletonLock\") && kill -STOP \"${l##*-}\"", profile);
}

// Stops (SIGSTOP) the Linux browser that holds `profile` and every process under it (its
// network service, its pages): the whole browser hangs, and nothing of it writes the profile
// any more.
inline bool StopBrowserTreeOf(const std::wstring& profile) {
  return RunLinuxShell(
      "under() { for c in $(ps -o pid= --ppid \"$1\"); do echo $c; under $c; done; }\n"
      "l=$(readlink -- \"$1/SingletonLock\") && p=${l##*-} && kill -STOP $p $(under $p)",
      profile);
}

// fake_chat_client.exe in a process of its own; ended (its window closed, else killed) at
// the end of the test.
class FakeChatProcess {
 public:
  static constexpr UINT kHangMessage = WM_APP + 1;

  // Starts the program with one conversation window titled `title`, `panes` input boxes and
  // the history text `history`, and waits for its window to appear.
  // `more`: further options of the program (e.g. "--stall-ms 1500").
  FakeChatProcess(const std::u16string& title, const std::u16string& history, int panes = 1,
                  const std::wstring& browserClass = L"Internet Explorer_Server",
                  const std::wstring& more = L"")
      : log_(TempPath(L"fake_chat_log")),
        history_(TempPath(L"fake_chat_history")),
        hangName_(L"ssz_fake_chat_" + std::to_wstring(GetCurrentProcessId())) {
    DeleteFileW(log_.c_str());
    std::ofstream(history_.c_str(), std::ios::binary) << ToUtf8(history);
    hanging_.reset(CreateEventW(nullptr, TRUE, FALSE, (hangName_ + L".hanging").c_str()));
    release_.reset(CreateEventW(nullptr, TRUE, FALSE, (hangName_ + L".release").c_str()));
    std::wstring command = L"\"" + TestFolder() + L"fake_chat_client.exe\" --title \"" +
                           WideString(title) + L"\" --history \"" + history_ + L"\" --log \"" +
                           log_ + L"\" --panes " + std::to_wstring(panes) + L" --browser-class \"" +
                           browserClass + L"\" --hang " + hangName_ + L" " + more;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      ADD_FAILURE() << "fake_chat_client.exe did not start: " << GetLastError();
      return;
    }
    process_.reset(info.hProcess);
    CloseHandle(info.hThread);
    Win32Waiter waiter;
    for (int i = 0; i < 300 && !frame_; ++i) {
      frame_ = FindWindowExW(nullptr, nullptr, L"StandardFrame", WideString(title).c_str());
      if (!frame_) waiter.WaitMs(100);
    }
    EXPECT_TRUE(frame_) << "the conversation window of the second process did not appear";
  }

  ~FakeChatProcess() {
    if (release_) SetEvent(release_.get());
    if (process_ && !Close()) TerminateProcess(process_.get(), 1);
    DeleteFileW(log_.c_str());
    DeleteFileW(history_.c_str());
  }

  HWND frame() const { return frame_; }

  // Makes the whole process stop answering until Release(); returns once it hangs.
  bool Hang() {
    PostMessageW(frame_, kHangMessage, 0, 0);
    return WaitForSingleObject(hanging_.get(), 20000) == WAIT_OBJECT_0;
  }
  // Lets it answer again, and returns once it does.
  bool Release() {
    SetEvent(release_.get());
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(frame_, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored) != 0;
  }

  // Closes the window once the process has handled everything posted to it before, and
  // waits for the process to end.
  bool Close() {
    if (IsWindow(frame_)) PostMessageW(frame_, WM_CLOSE, 0, 0);
    return WaitForSingleObject(process_.get(), 20000) == WAIT_OBJECT_0;
  }

  // The lines the process logged so far (see ChatWindowsLog).
  std::vector<std::string> LogLines() const {
    std::ifstream in(log_.c_str(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::wstring log_, history_, hangName_;
  UniqueHandle process_, hanging_, release_;
  HWND frame_ = nullptr;
};

// The pixels a window shows in `area` (its client coordinates), read back from it: 0xRRGGBB
// each, row by row.
inline std::vector<uint32_t> WindowPixels(HWND window, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
  if (pixels.empty()) return pixels;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, windowDc, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = p[i] & 0xffffff;
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, windowDc);
  return pixels;
}

}  // namespace ssz::win32test
