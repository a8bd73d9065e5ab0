// The engine behind WebBrowser1, chosen by setting `browser` (see BrowserChoice): the
// DevTools engine for a Chromium-family browser, else the WebBrowser control.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pricetool/browser.h"
#include "pricetool/browser_choice.h"
#include "pricetool/win32/browser_area.h"

namespace ssz {

struct BrowserEngine {
  std::unique_ptr<Browser> browser;
  std::unique_ptr<BrowserArea> area;
  // The DevTools engine is used from a thread of its own; the control stays on the window's.
  bool devTools = false;
  // From any thread: ends the engine's waits for a browser that may hang (none: nothing to).
  std::function<void()> interrupt;
  // From any thread: what the engine waits for of the browser, for the diagnostic log (none:
  // nothing to tell).
  std::function<std::string()> doing;
};

// `programFolder` holds the DevTools engine's browser profile; `width` × `height` is
// WebBrowser1's area in pixels. The browser itself starts at its first use.
BrowserEngine OpenBrowserEngine(const BrowserChoice& choice, const std::wstring& extraArgs,
                                const std::wstring& programFolder, int width, int height);

}  // namespace ssz
