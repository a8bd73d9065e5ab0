// What fills WebBrowser1's area of the assistant's window: the DevTools engine's picture of
// the page, or the WebBrowser control. The area is a child window whose messages go here.
#pragma once

#include <windows.h>

namespace ssz {

class BrowserArea {
 public:
  virtual ~BrowserArea() = default;
  // The area's window exists (its size is WebBrowser1's).
  virtual void Attach(HWND area) = 0;
  // A message of the area's window; `handled` false lets the default handling run.
  virtual LRESULT OnMessage(HWND area, UINT message, WPARAM wParam, LPARAM lParam,
                            bool& handled) = 0;
  // The assistant's window became visible (shown, restored) or not (hidden, minimised).
  virtual void OnVisible(bool visible) = 0;
};

}  // namespace ssz
