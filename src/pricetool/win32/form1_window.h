// Form1, the assistant's window: Label1 with the cycle's state, "隐藏到托盘", the address
// bar (Command1 "地址:(D)", Text1), WebBrowser1's area and Timer1, which starts the order
// cycle one second after load. The cycle runs in steps from a timer, so the window never
// waits inside a handler; closing clears the mailbox keys and ends the program.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/win32/gdi_objects.h"
#include "pricetool/cycle_view.h"
#include "pricetool/form1_layout.h"
#include "pricetool/win32/browser_area.h"

namespace ssz {

class SettingsFile;

class Form1Window : public CycleView {
 public:
  static constexpr wchar_t kCaption[] = L"改价窗口－随身掌柜专用";
  static constexpr wchar_t kClassName[] = L"SszForm1";
  static constexpr wchar_t kAreaClassName[] = L"SszWebBrowser1";
  static constexpr UINT kTimer1 = 1, kCycleTimer = 2;
  static constexpr int kCommand1Id = 101, kCommand2Id = 102, kText1Id = 103, kLabel1Id = 104;

  // `step` runs the cycle to its next pause and returns it in ms; `restart` abandons the
  // cycle and starts it from its beginning with an empty LastSummary.
  Form1Window(HINSTANCE instance, SettingsFile& settings, BrowserArea& area,
              std::function<uint32_t()> step, std::function<void()> restart);
  ~Form1Window() override;
  Form1Window(const Form1Window&) = delete;
  Form1Window& operator=(const Form1Window&) = delete;

  // Creates the window with its controls, shown as `showCommand` says (relayhost starts
  // the program hidden); Timer1 starts.
  bool Create(int showCommand);
  int RunMessageLoop();
  HWND hwnd() const { return hwnd_; }
  int dpi() const { return dpi_; }
  PixelRect WebBrowser1Pixels() const;

  void ShowAddress(TextView address) override;  // Text1
  // Label1. The login message also shows a hidden window: the seller logs in inside it
  // (relayhost starts the assistant hidden, and its tray icon exists only after hiding).
  void ShowState(TextView message) override;

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND Control(const wchar_t* className, const wchar_t* text, DWORD style, const TwipsRect& at,
               int id, HFONT font, DWORD exStyle = 0);
  void Paint();
  void RunCycleStep();
  void ScheduleStep(uint32_t ms);
  void HideToTray();
  void Close();
  NOTIFYICONDATAA TrayRecord() const;

  HINSTANCE instance_;
  SettingsFile& settings_;
  BrowserArea& area_;
  std::function<uint32_t()> step_;
  std::function<void()> restart_;
  HWND hwnd_ = nullptr, label1_ = nullptr, text1_ = nullptr, webBrowser1_ = nullptr;
  HICON icon_ = nullptr;
  int dpi_ = 96;
  GdiObject<HFONT> labelFont_, controlFont_;
  UINT taskbarCreated_ = 0;
  bool timerStarted_ = false;  // Timer1 has started the cycle
  bool inStep_ = false, closing_ = false, trayAdded_ = false;
  std::wstring state_;
};

}  // namespace ssz
