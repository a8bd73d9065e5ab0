#include "pricetool/win32/browser_engine.h"

#include "base/win32/wide_string.h"
#include "pricetool/win32/browser_launch.h"
#include "pricetool/win32/devtools_browser.h"
#include "pricetool/win32/devtools_page_view.h"
#include "pricetool/win32/web_browser_control.h"

namespace ssz {
namespace {

// Owns the page view beside the browser it shows.
class DevToolsArea : public BrowserArea {
 public:
  explicit DevToolsArea(DevToolsBrowser& browser) : view_(browser) {}
  void Attach(HWND area) override { view_.Attach(area); }
  LRESULT OnMessage(HWND area, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    return view_.OnMessage(area, message, wParam, lParam, handled);
  }
  void OnVisible(bool visible) override { view_.OnVisible(visible); }

 private:
  DevToolsPageView view_;
};

}  // namespace

BrowserEngine OpenBrowserEngine(const BrowserChoice& choice, const std::wstring& extraArgs,
                                const std::wstring& programFolder, int width, int height) {
  DevToolsEndpoint endpoint;
  endpoint.extraArgs = extraArgs;
  endpoint.profileFolder = programFolder + L"\\browser_profile";
  switch (choice.kind) {
    case BrowserChoice::Kind::kControl:
      break;
    case BrowserChoice::Kind::kAttach:
      endpoint.host = WideString(choice.host);
      endpoint.port = choice.port;
      break;
    case BrowserChoice::Kind::kProgram:
      endpoint.program = WideString(choice.program);
      break;
    case BrowserChoice::Kind::kFindInstalled:
      if (auto found = FindInstalledChromium()) endpoint.program = *found;
      break;
  }
  BrowserEngine engine;
  if (endpoint.program.empty() && endpoint.port == 0) {
    auto control = std::make_unique<WebBrowserControl>();
    engine.area = control->Area();
    engine.browser = std::move(control);
    return engine;
  }
  auto browser = std::make_unique<DevToolsBrowser>(endpoint, width, height);
  engine.area = std::make_unique<DevToolsArea>(*browser);
  engine.interrupt = [devTools = browser.get()] { devTools->Interrupt(); };
  engine.doing = [devTools = browser.get()] { return devTools->Doing(); };
  engine.browser = std::move(browser);
  engine.devTools = true;
  return engine;
}

}  // namespace ssz
