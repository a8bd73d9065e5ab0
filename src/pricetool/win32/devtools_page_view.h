// WebBrowser1's area for the DevTools engine: shows the page's screencast frames and hands
// the seller's mouse, wheel, keys and typed text (Chinese included) to the page, so the
// seller logs in inside the assistant's window. The screencast runs only while the window
// is visible.
#pragma once

#include <memory>
#include <string>

#include "pricetool/win32/browser_area.h"
#include "pricetool/win32/devtools_browser.h"
#include "pricetool/win32/page_picture.h"

namespace ssz {

class DevToolsPageView : public BrowserArea {
 public:
  static constexpr UINT kFrameMessage = WM_APP + 21;

  explicit DevToolsPageView(DevToolsBrowser& browser) : browser_(browser) {}
  void Attach(HWND area) override { area_ = area; }
  LRESULT OnMessage(HWND area, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnVisible(bool visible) override;
  // Frames shown so far (for tests and benchmarks).
  int FramesShown() const { return framesShown_; }

 private:
  void ShowFrame();
  void Paint();
  void Mouse(const char* type, LPARAM lParam, const char* button, int clickCount);
  void Char(wchar_t unit);

  DevToolsBrowser& browser_;
  HWND area_ = nullptr;
  std::unique_ptr<PagePicture> picture_;  // none until the first frame
  bool visible_ = false;
  const char* pressedButton_ = "none";
  wchar_t highSurrogate_ = 0;
  int framesShown_ = 0;
};

}  // namespace ssz
