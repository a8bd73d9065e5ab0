/*
 * Reads the system folder and starts a program from its exact path without waiting for it to end.
 */
#include "base/win32/start_program.h"

#include <windows.h>

#include "base/win32/scoped.h"
#include "base/win32/system_error.h"

namespace ssz {

Text SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    LogLastError("start:system-folder", "GetSystemDirectoryW");
    // Used when the folder cannot be read or does not fit in MAX_PATH.
    return u"C:\\Windows\\System32";
  }
  return Text(folder, folder + n);
}

bool LaunchProgram(const ProgramCommand& command, int showCommand) {
  const std::wstring application(command.application.begin(), command.application.end());
  // Copied into a writable string because CreateProcessW may modify its command-line buffer.
  std::wstring line(command.commandLine.begin(), command.commandLine.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showCommand);
  PROCESS_INFORMATION process{};
  // The application's path is given, so the system runs that file and searches nothing.
  if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    LogLastError("start:" + ToUtf8(command.application),
                 "CreateProcessW " + ToUtf8(command.application));
    return false;
  }
  // Nothing waits on the new process, so wrapping both handles closes them at once.
  UniqueHandle thread(process.hThread), handle(process.hProcess);
  return true;
}

}  // namespace ssz
