// Thin wrappers over the window functions, returning values instead of filling buffers.
// Every text crosses the ANSI code page here, as the chat client's windows expect.
#pragma once

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace ssz {

// The window's title read with GetWindowTextA into 255 bytes (so at most 254 bytes) and
// decoded from the ANSI code page; empty for a window without a title or one that is gone.
Text WindowTextAnsi(HWND window);

// The window's class name (GetClassNameA, 255 bytes); empty for a window that is gone.
std::string WindowClassName(HWND window);

// Whether the window's class is `className`, compared without regard to case as the
// platform compares window classes.
bool HasWindowClass(HWND window, const char* className);

// FindWindowExA: the next child of `parent` (the desktop when null) after `after` (the
// first when null) of class `className` and, when given, of the exact window text `title`.
HWND FindChildWindow(HWND parent, HWND after, const char* className, const char* title = nullptr);

// Every direct child of `parent` of class `className`, in the platform's order, found one
// after the other with FindWindowExA.
std::vector<HWND> ChildWindowsOfClass(HWND parent, const char* className);

// Visits the direct children of `parent` of class `className` as they are found, each next
// one searched after the previous (so the visit ends early when the previous one has gone
// meanwhile); `visit(child)` returns false to stop.
template <class Visit>
void ForEachChildOfClass(HWND parent, const char* className, Visit&& visit) {
  for (HWND child = FindChildWindow(parent, nullptr, className); child;
       child = FindChildWindow(parent, child, className)) {
    if (!visit(child)) return;
  }
}

// The first descendant of `parent` (children and their children, in EnumChildWindows
// order) of class `className`, compared without regard to case; null when there is none.
HWND FirstDescendantOfClass(HWND parent, const char* className);

// SendMessageTimeoutA: the message's result, or none when the window did not answer
// within `timeoutMs` (or is hung and SMTO_ABORTIFHUNG is among `flags`) or is gone.
std::optional<LRESULT> SendMessageWithTimeout(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT flags, UINT timeoutMs);

}  // namespace ssz
