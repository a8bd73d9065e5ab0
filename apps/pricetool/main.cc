// 改价.exe: the price-change assistant. Its window Form1 keeps the marketplace's seller
// pages open in WebBrowser1 and runs the order cycle, which reports orders to the phone and
// changes prices through the mailbox keys of setup.ini that relayhost forwards.
#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <memory>
#include <string>

#include "base/diagnostic_log.h"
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

// How long the program may take to end once its window closes, whatever its browser does.
constexpr DWORD kEndingMs = 4000;
// How long a later copy waits for the running copy's window, or for its end.
constexpr DWORD kRunningCopyWaitMs = 30000;

// Ends the program `ms` after it is started unless the program has ended by itself: a call
// that does not end when interrupted (a browser that neither answers nor lets go) never
// holds the program, its single-copy mutex or its browser's profile.
void EndWithin(DWORD ms) {
  auto* limit = new DWORD(ms);
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        const DWORD waitMs = *static_cast<DWORD*>(p);
        delete static_cast<DWORD*>(p);
        Sleep(waitMs);
        ssz::Diagnostics().Failure(
            "pricetool:ending",
            "the program did not end within " + std::to_string(waitMs / 1000) + " s; ended");
        TerminateProcess(GetCurrentProcess(), 0);
        return 0;
      },
      limit, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
  } else {
    delete limit;
  }
}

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
  // change twice. A later copy shows the running one's window and ends before any browser
  // starts: started by the seller, even a window hidden to the tray; started hidden (by
  // relayhost), it leaves a hidden window hidden. When the running copy is ending (its window
  // gone), the later copy waits for its end and runs.
  ssz::SingleInstance oneCopy(ssz::kPriceToolCopyName, folder);
  if (!oneCopy.ShowRunningCopyOrOutlastIt(
          showCommand == SW_HIDE ? ssz::HiddenWindow::kLeave : ssz::HiddenWindow::kShow,
          kRunningCopyWaitMs)) {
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
  if (engine.doing) {
    form.WatchSteps([&engine] {
      const std::string doing = engine.doing();
      return doing.empty() ? std::string("the browser is not waited for") : "waiting for " + doing;
    });
  }
  if (!form.Create(showCommand)) return 1;
  oneCopy.MarkWindow(form.hwnd());
  // Closing: a copy started from now on waits for this one's end; the browser's calls are
  // cut short; the program ends within a few seconds, whatever the browser does.
  form.OnClosing([&] {
    oneCopy.UnmarkWindow(form.hwnd());
    EndWithin(kEndingMs);
    if (engine.interrupt) engine.interrupt();
  });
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
