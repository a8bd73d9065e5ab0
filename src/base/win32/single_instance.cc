#include "base/win32/single_instance.h"

#include <cstdint>
#include <cwchar>

#include "base/diagnostic_log.h"
#include "base/win32/system_error.h"

namespace ssz {
namespace {

// The folder as one spelling: long names, backslashes, no trailing backslash, upper case
// by the invariant locale (as the file system compares names).
std::wstring FoldedFolder(std::wstring_view folder) {
  std::wstring path(folder);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  std::wstring longPath(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetLongPathNameW(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (n == 0) break;  // a folder that does not exist keeps the spelling it was given
    if (n < longPath.size()) {
      path.assign(longPath.data(), n);
      break;
    }
    longPath.resize(n);
  }
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  if (path.empty()) return path;
  std::wstring folded(path.size(), L'\0');
  const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(),
                              static_cast<int>(path.size()), folded.data(),
                              static_cast<int>(folded.size()), nullptr, nullptr, 0);
  if (n <= 0) return path;
  folded.resize(n);
  return folded;
}

// FNV-1a, 64 bits, over the UTF-16 code units.
uint64_t Hash(std::wstring_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : text) {
    for (int shift = 0; shift < 16; shift += 8) {
      hash ^= (static_cast<uint16_t>(c) >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

struct WindowSearch {
  const wchar_t* mark;
  HWND found;
};

}  // namespace

std::wstring InstanceName(std::wstring_view program, std::wstring_view folder) {
  wchar_t hex[17] = {};
  std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(Hash(FoldedFolder(folder))));
  return L"SuiShenZhangGui." + std::wstring(program) + L"." + hex;
}

SingleInstance::SingleInstance(std::wstring_view program, std::wstring_view folder)
    : name_(InstanceName(program, folder)) {
  // The session's namespace: another user's session has windows of its own.
  // Owned by the first copy (its creating thread: the program's main thread), so that a
  // later copy can wait for its end.
  mutex_.reset(CreateMutexW(nullptr, TRUE, (L"Local\\" + name_).c_str()));
  const DWORD error = GetLastError();
  if (!mutex_) {
    // A mutex of that name that this user may not open belongs to a running copy too.
    if (error == ERROR_ACCESS_DENIED) {
      first_ = false;
    } else {
      LogLastError("instance:mutex", "CreateMutexW");  // runs on as the only copy
    }
  } else if (error == ERROR_ALREADY_EXISTS) {
    first_ = false;  // the handle stays, to wait on
  }
}

SingleInstance::~SingleInstance() {
  if (first_ && mutex_) ReleaseMutex(mutex_.get());
}

bool InstanceRunning(std::wstring_view program, std::wstring_view folder) {
  const std::wstring name = L"Local\\" + InstanceName(program, folder);
  const UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
  // A mutex this user may not open is held by a running copy all the same.
  return mutex || GetLastError() == ERROR_ACCESS_DENIED;
}

void SingleInstance::MarkWindow(HWND window) const {
  if (!SetPropW(window, name_.c_str(), reinterpret_cast<HANDLE>(1)))
    LogLastError("instance:mark", "SetPropW");
}

void SingleInstance::UnmarkWindow(HWND window) const { RemovePropW(window, name_.c_str()); }

HWND SingleInstance::FindRunningWindow(DWORD waitMs) const {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    WindowSearch search{name_.c_str(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<WindowSearch*>(data);
          if (!GetPropW(window, s->mark)) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount64() >= deadline) return search.found;
    // The running copy is still starting: its window comes within moments.
    Sleep(100);
  }
}

void SingleInstance::ShowRunningCopy(HiddenWindow hidden) const {
  if (HWND window = FindRunningWindow(10000)) ssz::ShowRunningCopy(window, hidden);
}

bool SingleInstance::ShowRunningCopyOrOutlastIt(HiddenWindow hidden, DWORD waitMs) {
  if (first_) return true;
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    if (HWND window = FindRunningWindow(0)) {
      ssz::ShowRunningCopy(window, hidden);
      return false;
    }
    // No window: the running copy is still starting, or ending. Its end lets the mutex go
    // (abandoned, when it was ended from outside).
    const DWORD woke = mutex_ ? WaitForSingleObject(mutex_.get(), 100) : (Sleep(100), WAIT_FAILED);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_ABANDONED) {
      first_ = true;
      return true;
    }
    if (GetTickCount64() >= deadline) return false;
  }
}

void ShowRunningCopy(HWND window, HiddenWindow hidden) {
  const bool visible = IsWindowVisible(window) != FALSE;
  if (!visible && hidden == HiddenWindow::kLeave) return;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // This copy was just started by the seller, so it may hand the foreground on.
  AllowSetForegroundWindow(process);
  // Asynchronous: a running copy that is busy (or hung) never holds this one up.
  if (!visible || IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
  SetForegroundWindow(window);
}

}  // namespace ssz
