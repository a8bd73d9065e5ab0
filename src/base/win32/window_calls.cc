#include "base/win32/window_calls.h"

namespace ssz {

namespace {
constexpr int kTextBuffer = 255;
}  // namespace

Text WindowTextAnsi(HWND window) {
  char buffer[kTextBuffer] = {};
  const int length = GetWindowTextA(window, buffer, kTextBuffer);
  if (length <= 0) return {};
  // Cut at the terminating NUL, whatever length the call reports.
  return FromAnsi(std::string_view(buffer, strnlen(buffer, kTextBuffer)));
}

std::string WindowClassName(HWND window) {
  char buffer[kTextBuffer] = {};
  const int length = GetClassNameA(window, buffer, kTextBuffer);
  if (length <= 0) return {};
  return std::string(buffer, strnlen(buffer, kTextBuffer));
}

bool HasWindowClass(HWND window, const char* className) {
  const std::string name = WindowClassName(window);
  return !name.empty() && lstrcmpiA(name.c_str(), className) == 0;
}

HWND FindChildWindow(HWND parent, HWND after, const char* className, const char* title) {
  return FindWindowExA(parent, after, className, title);
}

std::vector<HWND> ChildWindowsOfClass(HWND parent, const char* className) {
  std::vector<HWND> children;
  for (HWND child = FindChildWindow(parent, nullptr, className); child;
       child = FindChildWindow(parent, child, className)) {
    children.push_back(child);
  }
  return children;
}

HWND FirstDescendantOfClass(HWND parent, const char* className) {
  struct Search {
    const char* className;
    HWND found;
  } search{className, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!HasWindowClass(child, s->className)) return TRUE;
        s->found = child;
        return FALSE;  // the walk stops at the first match
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::optional<LRESULT> SendMessageWithTimeout(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT flags, UINT timeoutMs) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, flags, timeoutMs, &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

}  // namespace ssz
