// A top-level window of the simulator's own (the phone): registers its class
// once and turns messages into a virtual call on the object.
#pragma once

#include <windows.h>

#include "base/text.h"

namespace ssz {

class SimWindow {
 public:
  SimWindow() = default;
  virtual ~SimWindow();
  SimWindow(const SimWindow&) = delete;
  SimWindow& operator=(const SimWindow&) = delete;
  HWND hwnd() const { return window_; }

 protected:
  // Creates the window with a client area of `width` x `height` at (x, y).
  bool CreateTop(const wchar_t* className, TextView title, int x, int y, int width, int height);
  // A message-only window, for timers.
  bool CreateMessageOnly(const wchar_t* className);
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND window_ = nullptr;
};

// A child control (EDIT, BUTTON) with the UI font.
HWND CreateControl(HWND parent, const wchar_t* className, TextView text, DWORD style, int id,
                   HFONT font);
Text WindowText(HWND window);
// Enter in `edit` posts WM_COMMAND `commandId` (as a button click) to `notify` instead of
// reaching the box (Shift+Enter still breaks the line of a multi-line box).
void SendOnEnter(HWND edit, HWND notify, int commandId);

}  // namespace ssz
