#include "pricetool/win32/browser_launch.h"

#include <fstream>
#include <iterator>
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

// Ends the Linux process that holds a Linux browser's profile: the profile's SingletonLock
// names it ("host-PID"); it is ended only while it lives and its command line names this
// profile (a lock left by a browser long gone may name a process that is not a browser).
// Asked with SIGTERM (and SIGCONT, should it be stopped) for up to $3 tenths of a second,
// then SIGKILL, with every process under it: those of a browser that hangs whole (its
// network service, its pages) would never end by themselves. The outcome goes to the file
// $2: none, stale, ended PID or killed PID.
constexpr char kEndHolderScript[] =
    "l=$(readlink -- \"$1/SingletonLock\") || { echo none >\"$2\"; exit 0; }\n"
    "p=${l##*-}\n"
    "alive() { [ -r /proc/$p/status ] && ! grep -q '^State:[[:space:]]*Z' /proc/$p/status; }\n"
    "under() { for c in $(ps -o pid= --ppid \"$1\" 2>/dev/null); do echo $c; under $c; done; }\n"
    "if ! alive || ! tr '\\0' '\\n' </proc/$p/cmdline | grep -qxF -- \"--user-data-dir=$1\"; then\n"
    "  echo stale >\"$2\"; exit 0\n"
    "fi\n"
    "n=0\n"
    "if [ \"$3\" -gt 0 ]; then\n"
    "  kill -TERM $p; kill -CONT $p\n"
    "  while alive && [ $n -lt \"$3\" ]; do sleep 0.1; n=$((n+1)); done\n"
    "fi\n"
    "if ! alive; then echo ended $p >\"$2\"; exit 0; fi\n"
    "kill -KILL $p $(under $p) 2>/dev/null\n"
    "n=0; while alive && [ $n -lt 50 ]; do sleep 0.1; n=$((n+1)); done\n"
    "echo killed $p >\"$2\"\n";

std::wstring TempFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::wstring(folder) + L"ssz_" + std::to_wstring(GetCurrentProcessId()) + L"_" + name;
}

std::string ReadSmallFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Waits `ms` for `stop` (none: just waits); true when stopped.
bool Stopped(HANDLE stop, DWORD ms) {
  if (!stop) {
    Sleep(ms);
    return false;
  }
  return WaitForSingleObject(stop, ms) == WAIT_OBJECT_0;
}

}  // namespace

unsigned short ActivePort(const std::wstring& profileFolder) {
  return ReadActivePort(profileFolder + L"\\DevToolsActivePort");
}

ProfileHolder EndProfileHolder(const std::wstring& program, const std::wstring& profileFolder,
                               DWORD graceMs, HANDLE stop) {
  if (program.empty() || program[0] != L'/') return ProfileHolder::kUnknown;
  const std::wstring script = TempFile(L"end_holder.sh"), result = TempFile(L"end_holder.txt");
  if (script.empty()) return ProfileHolder::kUnknown;
  std::ofstream(script.c_str(), std::ios::binary) << kEndHolderScript;
  DeleteFileW(result.c_str());
  // A Linux program started from Wine gives no process handle to wait on: the script's
  // outcome file tells when it is done.
  std::wstring command = L"/bin/sh " + Quoted(UnixPath(script)) + L" " +
                         Quoted(UnixPath(profileFolder)) + L" " + Quoted(UnixPath(result)) + L" " +
                         std::to_wstring(graceMs / 100);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    LogLastError("pricetool:browser-end", "CreateProcessW");
    return ProfileHolder::kUnknown;
  }
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  // The grace time, the kill and its own five seconds of waiting for the end, and a margin.
  const ULONGLONG deadline = GetTickCount64() + graceMs + 7000;
  std::string outcome;
  while ((outcome = ReadSmallFile(result)).empty() && GetTickCount64() < deadline) {
    if (Stopped(stop, kPortPollMs)) break;
  }
  DeleteFileW(result.c_str());
  DeleteFileW(script.c_str());
  if (outcome.rfind("ended ", 0) == 0 || outcome.rfind("killed ", 0) == 0) {
    const bool killed = outcome[0] == 'k';
    Diagnostics().Note("pricetool: the browser that held the profile (process " +
                       outcome.substr(outcome.find(' ') + 1) + ") " +
                       (killed ? "did not end when asked; killed" : "ended when asked"));
    return killed ? ProfileHolder::kKilled : ProfileHolder::kEnded;
  }
  if (outcome == "none" || outcome == "stale") return ProfileHolder::kNone;
  Diagnostics().Failure("pricetool:browser-end", "could not tell which browser holds the profile");
  return ProfileHolder::kUnknown;
}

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
  // browserargs may carry a secret (a proxy's password): the log names it by its length.
  const std::wstring logged = HeadlessCommandLine(
      program, unixProgram ? UnixPath(profileFolder) : profileFolder,
      extraArgs.empty() ? L""
                        : L"browserargs (" + std::to_wstring(extraArgs.size()) +
                              (extraArgs.size() == 1 ? L" character)" : L" characters)"),
      width, height);
  Diagnostics().Note("pricetool: starting the browser: " + Utf8(logged));
  // The job ends the browser with the assistant, however the assistant ends: the browser
  // starts suspended and runs only once the job holds it, so nothing it starts escapes.
  LaunchedBrowser launched;
  launched.job.reset(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!launched.job ||
      !SetInformationJobObject(launched.job.get(), JobObjectExtendedLimitInformation, &limits,
                               sizeof(limits))) {
    LogLastError("pricetool:browser-job", "CreateJobObjectW");
    launched.job.reset();
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
    LogLastError("pricetool:browser-start", "CreateProcessW");
    return std::nullopt;
  }
  launched.process.reset(info.hProcess);
  if (!launched.process) {
    // Wine starts a Linux program directly: it runs already, and no handle names it.
    launched.job.reset();
    Diagnostics().Note(
        "pricetool: the browser is a program of the host system: no job object can hold it");
  } else {
    if (launched.job && !AssignProcessToJobObject(launched.job.get(), info.hProcess)) {
      LogLastError("pricetool:browser-job", "AssignProcessToJobObject");
      launched.job.reset();
    }
    ResumeThread(info.hThread);
  }
  if (info.hThread) CloseHandle(info.hThread);
  // The browser writes the file once it listens; it starts within seconds. A browser that
  // ends first (a wrong program, a profile in use) is noticed at once.
  const ULONGLONG deadline = GetTickCount64() + kPortWaitMs;
  for (;;) {
    if ((launched.port = ReadActivePort(portFile)) != 0) {
      Diagnostics().Note("pricetool: the browser listens on port " + std::to_string(launched.port));
      return launched;
    }
    // The browser's end, when its handle tells it, and the stop.
    HANDLE waits[2];
    DWORD count = 0;
    if (launched.process) waits[count++] = launched.process.get();
    if (stop) waits[count++] = stop;
    const DWORD woke = count ? WaitForMultipleObjects(count, waits, FALSE, kPortPollMs)
                             : (Sleep(kPortPollMs), WAIT_TIMEOUT);
    if (woke == WAIT_OBJECT_0 + count - 1 && stop) break;
    if (woke == WAIT_OBJECT_0 && launched.process) {
      DWORD code = 0;
      GetExitCodeProcess(launched.process.get(), &code);
      Diagnostics().Failure(
          "pricetool:browser-exited",
          "the browser ended before it listened, exit code " + std::to_string(code));
      return std::nullopt;
    }
    if (GetTickCount64() >= deadline) break;
  }
  if (GetTickCount64() >= deadline) {
    Diagnostics().Failure("pricetool:browser-silent",
                          "the browser did not report its port within 30 s; ended");
  }
  if (launched.job) TerminateJobObject(launched.job.get(), 1);
  if (launched.process) TerminateProcess(launched.process.get(), 1);
  if (!launched.process) EndProfileHolder(program, profileFolder, 0, stop);
  return std::nullopt;
}

}  // namespace ssz
