// bgwin's desktop operations: the tray icon, sounds, programs, message boxes, the shell.
#include <windows.h>
// After windows.h, which they need (WIN32_LEAN_AND_MEAN leaves them out).
#include <mmsystem.h>
#include <shellapi.h>
// mmsystem.h names a function PlaySound too; ours is the window's own operation.
#undef PlaySound

#include <cstring>

#include "base/diagnostic_log.h"
#include "base/program_command.h"
#include "base/win32/start_program.h"
#include "base/win32/system_error.h"
#include "ui/mci_commands.h"
#include "ui/win32/bgwin_helpers.h"
#include "ui/win32/bgwin_window.h"

namespace ssz {

using bgwin::kTrayMessage;
using bgwin::WideString;

namespace {
constexpr UINT kTrayId = 1;
}  // namespace

bool BgwinWindow::AddTrayIcon() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd_;
  data.uID = kTrayId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = smallIcon_.get();
  wcscpy_s(data.szTip, L"随身掌柜 (版本 V4.4)");
  const bool added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (added)
    trayAdded_ = true;
  else if (!trayAdded_)  // a second add while the icon is there is refused, as it should be
    LogLastError("tray:add", "Shell_NotifyIconW(NIM_ADD)");
  return added;
}

void BgwinWindow::RemoveTrayIcon() {
  // Under Wine without a tray this takes about two seconds; only call it when there is one.
  if (!trayAdded_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd_;
  data.uID = kTrayId;
  Shell_NotifyIconW(NIM_DELETE, &data);
  trayAdded_ = false;
}

void BgwinWindow::HideWindow() { ShowWindow(hwnd_, SW_HIDE); }

void BgwinWindow::RestoreWindow() {
  ShowWindow(hwnd_, SW_RESTORE);
  SetForegroundWindow(hwnd_);
}

void BgwinWindow::EndProcess() {
  // ExitProcess runs no destructor: the log is written out first.
  Diagnostics().Flush();  // the counted repeats first: the end line is the last
  Diagnostics().Note("relayhost ends");
  Diagnostics().Flush();
  ExitProcess(0);
}

void BgwinWindow::PlaySound(TextView path) {
  for (const Text& command : SoundCommands(path)) {
    const MCIERROR error = mciSendStringA(ToAnsi(command).c_str(), nullptr, 0, nullptr);
    // Closing when nothing is open fails every time: not worth a line.
    if (error == 0 || command.rfind(u"Close", 0) == 0) continue;
    char text[256] = {};
    mciGetErrorStringA(error, text, sizeof text);
    Diagnostics().Failure("sound:" + ToUtf8(path), ToUtf8(command) + " failed: error " +
                                                       std::to_string(error) + ": " +
                                                       ToUtf8(FromAnsi(text)));
  }
}

bool BgwinWindow::StartProgram(TextView commandLine, WindowShow show) {
  // Each program by its full path, quoted: cmd.exe, Shutdown.exe and Notepad from the system
  // folder, the browser at its own path (which holds blanks).
  const auto command = QualifiedCommand(commandLine, SystemFolder());
  // Both take the focus (the shutdown command minimized, Notepad and the browser normal).
  if (!command) {
    Diagnostics().Failure("program:start", "no program named in " + ToUtf8(commandLine));
    return false;
  }
  return LaunchProgram(*command, show == WindowShow::kMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
}

void BgwinWindow::ShowMessage(TextView text) {
  const std::wstring message = WideString(text);
  MessageBoxW(hwnd_, message.c_str(), kCaption, MB_OK);
}

void BgwinWindow::CopyToClipboard(TextView text) {
  if (!OpenClipboard(hwnd_)) {
    LogLastError("clipboard", "OpenClipboard");
    return;
  }
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(char16_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      std::memcpy(data, text.data(), text.size() * sizeof(char16_t));
      static_cast<char16_t*>(data)[text.size()] = u'\0';
      GlobalUnlock(memory);
      // The clipboard owns the memory once it took it.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void BgwinWindow::OpenInProgramFolderHidden(TextView fileName) {
  const std::wstring file = programFolder_ + L"\\" + WideString(fileName);
  // The program folder's own 改价.exe, by its full path (a file name, not a command line).
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(hwnd_, L"open", file.c_str(), nullptr, nullptr, SW_HIDE));
  // Up to 32 is an error code (ERROR_FILE_NOT_FOUND and the like).
  if (result <= 32)
    Diagnostics().Failure("program:open", "ShellExecuteW of " + ToUtf8(fileName) + " failed: " +
                                              SystemErrorText(static_cast<DWORD>(result)));
  else
    Diagnostics().Note("started " + ToUtf8(fileName) + " hidden");
}

void BgwinWindow::PostAutoStart() { PostMessageW(hwnd_, bgwin::kAutoStartMessage, 0, 0); }
}  // namespace ssz
