// Form1, the assistant's window: Label1 with the cycle's state, "隐藏到托盘", the address
// bar (Command1 "地址:(D)", Text1), WebBrowser1's area and Timer1, which starts the order
// cycle one second after load. The cycle runs in steps on its own thread (see CycleThread),
// each step's pause and what it shows coming back as messages, so the window answers at once
// whatever the browser does; closing clears the mailbox keys and ends the program. A step that
// does not come back, or a next step that does not come, is told in the diagnostic log.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/win32/gdi_objects.h"
#include "pricetool/cycle_view.h"
#include "pricetool/form1_layout.h"
#include "pricetool/settings_gate.h"
#include "pricetool/win32/browser_area.h"
#include "pricetool/win32/cycle_thread.h"

namespace ssz {

class SettingsFile;

class Form1Window : public CycleView {
 public:
  static constexpr wchar_t kCaption[] = L"改价窗口－随身掌柜专用";
  static constexpr wchar_t kClassName[] = L"SszForm1";
  static constexpr wchar_t kAreaClassName[] = L"SszWebBrowser1";
  static constexpr UINT kTimer1 = 1, kCycleTimer = 2, kWatchTimer = 3;
  // A step still on the cycle's thread after this long, or a next step this late, is told in
  // the diagnostic log (once each time). A step may legitimately take longer (a browser that
  // is started again after three unanswered calls): the log then also tells its return.
  static constexpr DWORD kStepLateMs = 60000;
  static constexpr int kCommand1Id = 101, kCommand2Id = 102, kText1Id = 103, kLabel1Id = 104;
  // A step has ended (wParam: its pause in ms); Text1's or Label1's new text (lParam);
  // setup.ini may have been written.
  static constexpr UINT kStepDoneMessage = WM_APP + 1, kShowTextMessage = WM_APP + 2,
                        kSettingsWrittenMessage = WM_APP + 3;

  // `step` runs the cycle to its next pause and returns it in ms; `restart` abandons the
  // cycle and starts it from its beginning with an empty LastSummary. Both run on the
  // cycle's own thread, or on the window's when `cycleOnOwnThread` is false.
  Form1Window(HINSTANCE instance, SettingsFile& settings, BrowserArea& area,
              std::function<uint32_t()> step, std::function<void()> restart,
              bool cycleOnOwnThread = true);
  ~Form1Window() override;
  Form1Window(const Form1Window&) = delete;
  Form1Window& operator=(const Form1Window&) = delete;

  // Creates the window with its controls, shown as `showCommand` says (relayhost starts
  // the program hidden), laid out for `dpi` (0: the screen's resolution); Timer1 starts.
  bool Create(int showCommand, int dpi = 0);
  // `doing` says what the cycle's thread is busy with (called on the window's thread at each
  // look of the steps' watch); `lateMs` replaces kStepLateMs.
  void WatchSteps(std::function<std::string()> doing, DWORD lateMs = kStepLateMs);
  int RunMessageLoop();
  HWND hwnd() const { return hwnd_; }
  int dpi() const { return dpi_; }
  PixelRect WebBrowser1Pixels() const;
  // The settings for the cycle: shut when the window closes, after the keys are cleared.
  SettingsFile& CycleSettings() { return gate_; }
  // Runs `task` where the cycle runs, in order with its steps.
  void RunInCycle(std::function<void()> task) { cycle_->Post(std::move(task)); }
  // Runs on the window's thread once closing has begun (after the warning), before the
  // mailbox keys are cleared: the program ends from here on, whatever the browser does.
  void OnClosing(std::function<void()> closing) { closing_handler_ = std::move(closing); }
  // From any thread: setup.ini may have been written; the cycle's next step comes at once
  // (between passes it looks into the mailbox then).
  void SettingsWritten() const { PostMessageW(hwnd_, kSettingsWrittenMessage, 0, 0); }

  // From any thread (the cycle's shows on the window's through a message).
  void ShowAddress(TextView address) override;  // Text1
  // Label1. The login message also shows a hidden window: the seller logs in inside it
  // (relayhost starts the assistant hidden, and its tray icon exists only after hiding).
  void ShowState(TextView message) override;

 private:
  struct ShownText;
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND Control(const wchar_t* className, const wchar_t* text, DWORD style, const TwipsRect& at,
               int id, HFONT font, DWORD exStyle = 0);
  void Paint();
  void RunCycleStep();
  void OnStepDone(uint32_t pause);
  void RestartCycle();
  void ScheduleStep(uint32_t ms);
  void StartStepsWatch();
  void CheckStepsOnTime();
  bool OnWindowThread() const;
  void ApplyAddress(const std::wstring& address);
  void ApplyState(const std::wstring& state);
  void HideToTray();
  void Close();
  NOTIFYICONDATAA TrayRecord() const;

  HINSTANCE instance_;
  SettingsGate gate_;
  BrowserArea& area_;
  std::function<uint32_t()> step_;
  std::function<void()> restart_;
  std::function<void()> closing_handler_;
  HWND hwnd_ = nullptr, label1_ = nullptr, text1_ = nullptr, webBrowser1_ = nullptr;
  HICON icon_ = nullptr;
  int dpi_ = 96;
  GdiObject<HFONT> labelFont_, controlFont_;
  UINT taskbarCreated_ = 0;
  bool timerStarted_ = false;  // Timer1 has started the cycle
  // A step is on the cycle's thread; a restart waits for it to end.
  bool stepRunning_ = false, restartPending_ = false;
  // setup.ini was written while a step ran: the next step follows it at once.
  bool wakePending_ = false;
  // The steps' watch: when the running step was posted, when the next one is due, whether
  // the log was told that either is late; what the cycle's thread is doing.
  ULONGLONG stepPostedAt_ = 0, stepDueAt_ = 0;
  bool stepLateTold_ = false, nextStepLateTold_ = false;
  std::function<std::string()> doing_;
  DWORD lateMs_ = kStepLateMs;
  bool closing_ = false, trayAdded_ = false;
  std::wstring state_;
  // Last, so that it goes first: the thread ends before anything its tasks use.
  std::unique_ptr<CycleThread> cycle_;
};

}  // namespace ssz
