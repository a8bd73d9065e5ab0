// Where the relay's processor time goes when it reads the histories of many quiet
// conversations as it does in every pass (a kept document): finding the history browser
// below the conversation window, asking it whether it answers (WM_NULL), asking it for its
// document (the reload check), reading outerText of the kept document, and scanning the text.
//   history_read_parts ROUNDS
// Prints, for each part, this process's processor time per conversation in microseconds.
#include <windows.h>
// After windows.h, which they need.
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/win32/dispatch.h"
#include "base/win32/scoped.h"
#include "base/win32/win32_clock.h"
#include "base/win32/window_calls.h"
#include "chatclient/transcript_scan.h"
#include "process_meters.h"

namespace {

constexpr GUID kIidHtmlDocument = {
    0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}};

// The relay's walk: SplitterBar > StandardWindow > SimpleBrowser > Shell Embedding >
// Shell DocObject View > Internet Explorer_Server.
HWND WalkToBrowser(HWND frame) {
  HWND found = nullptr;
  ssz::ForEachChildOfClass(frame, "SplitterBar", [&](HWND splitter) {
    ssz::ForEachChildOfClass(splitter, "StandardWindow", [&](HWND pane) {
      ssz::ForEachChildOfClass(pane, "SimpleBrowser", [&](HWND host) {
        ssz::ForEachChildOfClass(host, "Shell Embedding", [&](HWND embedding) {
          ssz::ForEachChildOfClass(embedding, "Shell DocObject View", [&](HWND view) {
            if (HWND b = ssz::FindChildWindow(view, nullptr, "Internet Explorer_Server")) found = b;
            return false;
          });
          return true;
        });
        return true;
      });
      return true;
    });
    return true;
  });
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const ssz::ComInit com;
  const ssz::ComPtr<ITypeLib> library = ssz::LoadInterfaceTypeLib(kIidHtmlDocument);
  ssz::DisableBstrCache();
  const UINT getObject = RegisterWindowMessageA("WM_HTML_GETOBJECT");
  std::vector<HWND> frames, browsers;
  std::vector<ssz::ComPtr<IDispatch>> documents, roots;
  for (HWND frame : ssz::ChildWindowsOfClass(nullptr, "StandardFrame")) {
    HWND browser = WalkToBrowser(frame);
    if (!browser) continue;
    const auto result =
        ssz::SendMessageWithTimeout(browser, getObject, 0, 0, SMTO_ABORTIFHUNG, 1000);
    if (!result || !*result) continue;
    ssz::ComPtr<IDispatch> document;
    if (FAILED(ObjectFromLresult(*result, kIidHtmlDocument, 0, document.put_void()))) continue;
    frames.push_back(frame);
    browsers.push_back(browser);
    roots.push_back(ssz::GetObjectProperty(document.get(), L"documentElement"));
    documents.push_back(std::move(document));
  }
  if (frames.empty()) {
    std::fprintf(stderr, "no conversation with a history browser\n");
    return 1;
  }
  const double reads = static_cast<double>(rounds) * static_cast<double>(frames.size());
  auto measure = [&](const char* name, auto&& part) {
    const double start = ssz::bench::ProcessorMs();
    for (int r = 0; r < rounds; ++r)
      for (size_t i = 0; i < frames.size(); ++i) part(i);
    std::printf("%-26s %8.1f us\n", name, 1000.0 * (ssz::bench::ProcessorMs() - start) / reads);
  };
  std::vector<ssz::Text> texts(frames.size());
  measure("next frame", [&](size_t i) {
    ssz::FindChildWindow(nullptr, i ? frames[i - 1] : nullptr, "StandardFrame");
  });
  measure("title", [&](size_t i) {
    char title[256];
    GetWindowTextA(frames[i], title, sizeof title);
  });
  measure("is window + root", [&](size_t i) {
    (void)(IsWindow(browsers[i]) && GetAncestor(browsers[i], GA_ROOT) == frames[i]);
  });
  measure("thread of the browser",
          [&](size_t i) { GetWindowThreadProcessId(browsers[i], nullptr); });
  measure("walk to the browser", [&](size_t i) { WalkToBrowser(frames[i]); });
  measure("WM_NULL", [&](size_t i) {
    ssz::SendMessageWithTimeout(browsers[i], WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000);
  });
  measure("document asked anew", [&](size_t i) {
    const auto result =
        ssz::SendMessageWithTimeout(browsers[i], getObject, 0, 0, SMTO_ABORTIFHUNG, 1000);
    if (!result || !*result) return;
    ssz::ComPtr<IDispatch> document;
    ObjectFromLresult(*result, kIidHtmlDocument, 0, document.put_void());
    ssz::ComPtr<IUnknown> a, b;
    if (document) document->QueryInterface(IID_IUnknown, a.put_void());
    documents[i]->QueryInterface(IID_IUnknown, b.put_void());
  });
  // As the relay does: the property's number is looked up once, each read is one call.
  std::vector<DISPID> outerText(frames.size(), DISPID_UNKNOWN);
  for (size_t i = 0; i < frames.size(); ++i) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"outerText")};
    if (roots[i]) roots[i]->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &outerText[i]);
  }
  measure("outerText of the kept one", [&](size_t i) {
    if (!roots[i]) return;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    ssz::Variant value;
    if (FAILED(roots[i]->Invoke(outerText[i], IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                &none, value.get(), nullptr, nullptr)))
      return;
    if ((*value).vt == VT_BSTR && (*value).bstrVal)
      texts[i].assign(reinterpret_cast<const char16_t*>((*value).bstrVal),
                      SysStringLen((*value).bstrVal));
  });
  ssz::Win32Clock clock;
  const ssz::LocalTime now = clock.Now();
  measure("scan", [&](size_t i) { ssz::ScanTranscript(texts[i], u"\uFFFF", now); });
  std::printf("conversations %zu, characters of the first %zu\n", frames.size(), texts[0].size());
  return 0;
}
