#include "pricetool/win32/browser_launch.h"

#include <fstream>
#include <string>

#include "base/diagnostic_log.h"
#include "base/text.h"
#include "base/win32/system_error.h"

namespace ssz {
namespace {

// How long a starting browser has to report its port, and how often it is looked for.
constexpr ULONGLONG kPortWaitMs = 30000;
constexpr DWORD kPortPollMs = 100;

std::string Utf8(const std::wstring& text) {
  return ToUtf8(TextView(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The default value of App Paths\`exe` under HKLM, then HKCU.
std::optional<std::wstring> AppPath(const wchar_t* exe) {
  const std::wstring key =
      std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + exe;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) ==
            ERROR_SUCCESS &&
        FileExists(value)) {
      return std::wstring(value);
    }
  }
  return std::nullopt;
}

std::optional<std::wstring> FindBrowser(const wchar_t* relative, const wchar_t* exe) {
  for (const wchar_t* root : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    const std::wstring folder = Environment(root);
    if (folder.empty()) continue;
    const std::wstring path = folder + L"\\" + relative + L"\\" + exe;
    if (FileExists(path)) return path;
  }
  return AppPath(exe);
}

// The Unix path of a Windows path, through Wine's own export; the path itself elsewhere.
std::wstring UnixPath(const std::wstring& path) {
  using ToUnix = char* (*)(const wchar_t*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto toUnix = kernel ? reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
                             GetProcAddress(kernel, "wine_get_unix_file_name")))
                       : nullptr;
  if (!toUnix) return path;
  char* unix = toUnix(path.c_str());
  if (!unix) return path;
  const int n = MultiByteToWideChar(CP_UTF8, 0, unix, -1, nullptr, 0);
  std::wstring result(n > 0 ? n - 1 : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, unix, -1, result.data(), n);
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// The port in the first line of DevToolsActivePort, once the browser has written it.
unsigned short ReadActivePort(const std::wstring& file) {
  std::ifstream in(file.c_str());
  unsigned long port = 0;
  if (!(in >> port) || port == 0 || port > 65535) return 0;
  return static_cast<unsigned short>(port);
}

}  // namespace

std::optional<std::wstring> FindInstalledChromium() {
  if (auto edge = FindBrowser(L"Microsoft\\Edge\\Application", L"msedge.exe")) return edge;
  return FindBrowser(L"Google\\Chrome\\Application", L"chrome.exe");
}

std::wstring HeadlessCommandLine(const std::wstring& program, const std::wstring& profile,
                                 const std::wstring& extraArgs, int width, int height) {
  // The marketplace must meet an ordinary browser: no "controlled by automated software"
  // (navigator.webdriver stays false), its language Chinese.
  std::wstring command =
      Quoted(program) + L" --headless=new --remote-debugging-port=0" +
      L" --remote-debugging-address=127.0.0.1 --user-data-dir=" + Quoted(profile) +
      L" --no-first-run --no-default-browser-check --log-level=3" +
      L" --disable-blink-features=AutomationControlled --lang=zh-CN --accept-lang=zh-CN,zh" +
      L" --window-size=" + std::to_wstring(width) + L"," + std::to_wstring(height);
  if (!extraArgs.empty()) command += L" " + extraArgs;
  return command + L" about:blank";
}

std::optional<LaunchedBrowser> LaunchHeadless(const std::wstring& program,
                                              const std::wstring& profileFolder,
                                              const std::wstring& extraArgs, int width, int height,
                                              HANDLE stop) {
  if (!CreateDirectoryW(profileFolder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    LogLastError("pricetool:browser-profile", "CreateDirectoryW");
  // A stale file from an earlier run would name a port nobody listens on any more.
  const std::wstring portFile = profileFolder + L"\\DevToolsActivePort";
  DeleteFileW(portFile.c_str());
  const bool unixProgram = !program.empty() && program[0] == L'/';
  std::wstring command = HeadlessCommandLine(
      program, unixProgram ? UnixPath(profileFolder) : profileFolder, extraArgs, width, height);
  Diagnostics().Note("pricetool: starting the browser: " + Utf8(command));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    LogLastError("pricetool:browser-start", "CreateProcessW");
    return std::nullopt;
  }
  CloseHandle(info.hThread);
  LaunchedBrowser launched;
  launched.process.reset(info.hProcess);
  // The browser writes the file once it listens; it starts within seconds. A browser that
  // ends first (a wrong program, a profile in use) is noticed at once.
  const ULONGLONG deadline = GetTickCount64() + kPortWaitMs;
  for (;;) {
    if ((launched.port = ReadActivePort(portFile)) != 0) {
      Diagnostics().Note("pricetool: the browser listens on port " + std::to_string(launched.port));
      return launched;
    }
    const HANDLE waits[] = {launched.process.get(), stop};
    const DWORD count = stop ? 2 : 1;
    const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, kPortPollMs);
    if (woke == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(launched.process.get(), &code);
      Diagnostics().Failure(
          "pricetool:browser-exited",
          "the browser ended before it listened, exit code " + std::to_string(code));
      return std::nullopt;
    }
    if (woke == WAIT_OBJECT_0 + 1 || GetTickCount64() >= deadline) break;
  }
  if (GetTickCount64() >= deadline) {
    Diagnostics().Failure("pricetool:browser-silent",
                          "the browser did not report its port within 30 s; ended");
  }
  TerminateProcess(launched.process.get(), 1);
  return std::nullopt;
}

}  // namespace ssz
