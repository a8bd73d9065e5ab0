// The engine behind WebBrowser1, chosen by setting `browser` (see BrowserChoice): the
// DevTools engine for a Chromium-family browser, else the WebBrowser control.
#pragma once

#include <memory>
#include <string>

#include "pricetool/browser.h"
#include "pricetool/browser_choice.h"
#include "pricetool/win32/browser_area.h"

namespace ssz {

struct BrowserEngine {
  std::unique_ptr<Browser> browser;
  std::unique_ptr<BrowserArea> area;
  bool devTools = false;
};

// `programFolder` holds the DevTools engine's browser profile; `width` × `height` is
// WebBrowser1's area in pixels. The browser itself starts at its first use.
BrowserEngine OpenBrowserEngine(const BrowserChoice& choice, const std::wstring& extraArgs,
                                const std::wstring& programFolder, int width, int height);

}  // namespace ssz
