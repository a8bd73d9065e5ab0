// One copy of a program per program folder. The first copy started from a folder owns a
// named mutex for its whole life and marks its main window; a later copy from the same
// folder finds that mutex taken, brings the first copy's window forward and ends (or, when
// the first copy is ending, waits for the mutex and runs). Copies in other folders (another
// shop's settings) run side by side.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/win32/scoped.h"

namespace ssz {

// The name 改价 holds its one copy per folder by.
inline constexpr wchar_t kPriceToolCopyName[] = L"pricetool";

// The name that stands for `program` started from `folder`: the same for every spelling of
// one folder (case, a trailing backslash, short 8.3 names), different for another folder or
// program, short enough for a kernel object's name and free of backslashes. The folder's
// path is case-folded and hashed.
std::wstring InstanceName(std::wstring_view program, std::wstring_view folder);

// Whether a copy of `program` started from `folder` runs now: it holds the mutex of that
// name. Asked by another program (relayhost about 改价); the asking holds nothing.
bool InstanceRunning(std::wstring_view program, std::wstring_view folder);

// What a later copy does with a running copy's window that is hidden: show it (relayhost's
// window hidden to the tray) or leave it hidden (改价 started hidden by relayhost, or hidden
// to its tray).
enum class HiddenWindow { kShow, kLeave };

class SingleInstance {
 public:
  SingleInstance(std::wstring_view program, std::wstring_view folder);
  // The first copy lets the mutex go (it goes anyway when the thread or program ends).
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy of the program runs from this folder: this one should end.
  bool first() const { return first_; }
  // Marks the first copy's main window, so that a later copy can find it; unmarked when the
  // copy begins to end, so that a later copy waits for its end instead.
  void MarkWindow(HWND window) const;
  void UnmarkWindow(HWND window) const;
  // For a later copy: the first copy's marked window, waited for at most `waitMs` while that
  // copy is still creating it; nullptr when none appears.
  HWND FindRunningWindow(DWORD waitMs) const;
  // For a later copy: brings the running copy's window forward (ShowRunningCopy), waiting a
  // few seconds for it while that copy starts.
  void ShowRunningCopy(HiddenWindow hidden) const;
  // For a later copy: either the running copy's marked window appears (brought forward as
  // ShowRunningCopy does; false: this copy ends) or that copy ends and lets the mutex go
  // (true: this copy is the first now and runs). Up to `waitMs`; false when neither comes.
  bool ShowRunningCopyOrOutlastIt(HiddenWindow hidden, DWORD waitMs);

 private:
  std::wstring name_;
  UniqueHandle mutex_;
  bool first_ = true;
};

// Brings a running copy's window forward: shown if hidden (unless `hidden` says to leave
// it), restored if minimised, and made the foreground window.
void ShowRunningCopy(HWND window, HiddenWindow hidden);

}  // namespace ssz
