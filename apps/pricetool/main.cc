// 改价.exe: the price-change assistant. Its window Form1 keeps the marketplace's seller
// pages open in WebBrowser1 and runs the order cycle, which reports orders to the phone and
// changes prices through the mailbox keys of setup.ini that relayhost forwards.
#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <memory>
#include <string>

#include "base/win32/folder_watch.h"
#include "base/win32/log_file.h"
#include "base/win32/program_folder.h"
#include "base/win32/single_instance.h"
#include "base/win32/wide_string.h"
#include "base/win32/win32_clock.h"
#include "pricetool/browser_choice.h"
#include "pricetool/form1_layout.h"
#include "pricetool/order_cycle.h"
#include "pricetool/trade_site.h"
#include "pricetool/win32/browser_engine.h"
#include "pricetool/win32/form1_window.h"
#include "settings/settings_summary.h"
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
  const std::wstring folder = ssz::ProgramFolder();
  // One copy per folder: two would answer the same mailbox keys and carry out one price
  // change twice. A later copy shows the running one's window, unless that one is hidden
  // (started hidden by relayhost, or hidden to the tray), and ends before any browser starts.
  const ssz::SingleInstance oneCopy(L"pricetool", folder);
  if (!oneCopy.first()) {
    oneCopy.ShowRunningCopy(ssz::HiddenWindow::kLeave);
    return 0;
  }
  OleInit ole;
  // logs\改价.log beside setup.ini: the start, what went wrong, the end.
  ssz::ProgramLog log(folder, L"改价");
  auto ini = ssz::OpenSetupIni(ssz::Text(folder.begin(), folder.end()));
  ssz::Diagnostics().Note(
      ssz::SettingsSummary(*ini, {{u"browser"}, {u"browserargs"}, {u"tradesite"}}));

  const ssz::PixelRect area = ssz::PixelsOfTwips(ssz::form1::kWebBrowser1, ScreenDpi());
  ssz::BrowserEngine engine = ssz::OpenBrowserEngine(
      ssz::ParseBrowserSetting(ini->Read(u"browser")), ssz::WideString(ini->Read(u"browserargs")),
      folder, area.width, area.height);

  std::unique_ptr<ssz::OrderCycle> cycle;
  const ssz::Win32Clock clock;
  ssz::Form1Window form(
      instance, *ini, *engine.area, [&] { return cycle->Step(); }, [&] { cycle->Restart(); },
      /*cycleOnOwnThread=*/engine.devTools);
  cycle = std::make_unique<ssz::OrderCycle>(*engine.browser, form.CycleSettings(), form,
                                            ssz::TradeSite(*ini), clock);
  if (!form.Create(showCommand)) return 1;
  oneCopy.MarkWindow(form.hwnd());
  // Window load: the browser starts on a blank page (on the cycle's thread: starting it
  // takes seconds).
  form.RunInCycle([&] { engine.browser->Navigate(u"about:blank"); });
  // relayhost's writes into the mailbox are seen at once, not at the cycle's next look.
  const ssz::FolderWriteNotifier settingsWrites(folder, [&form] { form.SettingsWritten(); });
  const int exitCode = form.RunMessageLoop();
  // The program ends at once, wherever the cycle stands: a browser call in progress is cut
  // short, and the cycle's thread ends before the cycle and the browser go.
  if (engine.interrupt) engine.interrupt();
  return exitCode;
}
