// 改价.exe: the price-change assistant. Its window Form1 keeps the marketplace's seller
// pages open in WebBrowser1 and runs the order cycle, which reports orders to the phone and
// changes prices through the mailbox keys of setup.ini that relayhost forwards.
#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <memory>
#include <string>

#include "base/win32/program_folder.h"
#include "base/win32/wide_string.h"
#include "pricetool/browser_choice.h"
#include "pricetool/form1_layout.h"
#include "pricetool/order_cycle.h"
#include "pricetool/trade_site.h"
#include "pricetool/win32/browser_engine.h"
#include "pricetool/win32/form1_window.h"
#include "settings/setup_ini.h"

namespace {

// OLE for this thread (the WebBrowser control is activated in place); undone on the way out.
class OleInit {
 public:
  OleInit() : hr_(OleInitialize(nullptr)) {}
  ~OleInit() {
    if (SUCCEEDED(hr_)) OleUninitialize();
  }
  OleInit(const OleInit&) = delete;
  OleInit& operator=(const OleInit&) = delete;

 private:
  HRESULT hr_;
};

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // Twips become real pixels at the screen's own resolution.
  SetProcessDPIAware();
  OleInit ole;
  const std::wstring folder = ssz::ProgramFolder();
  auto ini = ssz::OpenSetupIni(ssz::Text(folder.begin(), folder.end()));

  const ssz::PixelRect area = ssz::PixelsOfTwips(ssz::form1::kWebBrowser1, ScreenDpi());
  ssz::BrowserEngine engine = ssz::OpenBrowserEngine(
      ssz::ParseBrowserSetting(ini->Read(u"browser")), ssz::WideString(ini->Read(u"browserargs")),
      folder, area.width, area.height);

  std::unique_ptr<ssz::OrderCycle> cycle;
  ssz::Form1Window form(
      instance, *ini, *engine.area, [&] { return cycle->Step(); }, [&] { cycle->Restart(); },
      /*cycleOnOwnThread=*/engine.devTools);
  cycle = std::make_unique<ssz::OrderCycle>(*engine.browser, form.CycleSettings(), form,
                                            ssz::TradeSite(*ini));
  if (!form.Create(showCommand)) return 1;
  // Window load: the browser starts on a blank page (on the cycle's thread: starting it
  // takes seconds).
  form.RunInCycle([&] { engine.browser->Navigate(u"about:blank"); });
  const int exitCode = form.RunMessageLoop();
  // The program ends at once, wherever the cycle stands: a browser call in progress is cut
  // short, and the cycle's thread ends before the cycle and the browser go.
  if (engine.interrupt) engine.interrupt();
  return exitCode;
}
