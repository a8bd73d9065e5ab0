// The bare cost of reading every open conversation's history once, for the scale benchmark
// to hold the relay's pass against: per conversation one "WM_HTML_GETOBJECT" to its history
// browser, the document from ObjectFromLresult, and documentElement.outerText; nothing else
// (the browsers are found before the clock starts).
//   bare_history_read ROUNDS
// Prints "conversations N rounds R ms_per_read X characters C" (X: wall time per read,
// the median round divided by N; C: the characters of the last round's texts), then where
// a read's time went: the browser's answer, ObjectFromLresult, documentElement, outerText
// and letting the document go, each in ms per read over all rounds.
#include <windows.h>
// After windows.h, which they need.
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/win32/dispatch.h"
#include "base/win32/scoped.h"
#include "base/win32/window_calls.h"

namespace {

// IHTMLDocument, the interface the history browser hands out.
constexpr GUID kIidHtmlDocument = {
    0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}};

double NowMs() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The history browsers of the conversations open now (the client's main window has none).
std::vector<HWND> HistoryBrowsers() {
  std::vector<HWND> browsers;
  for (HWND frame : ssz::ChildWindowsOfClass(nullptr, "StandardFrame")) {
    if (HWND browser = ssz::FirstDescendantOfClass(frame, "Internet Explorer_Server"))
      browsers.push_back(browser);
  }
  return browsers;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const ssz::ComInit com;
  // As a careful reader does (the relay does too): the document's type library stays
  // loaded, and freed strings are not cached.
  const ssz::ComPtr<ITypeLib> library = ssz::LoadInterfaceTypeLib(kIidHtmlDocument);
  ssz::DisableBstrCache();
  const UINT getObject = RegisterWindowMessageA("WM_HTML_GETOBJECT");
  const std::vector<HWND> browsers = HistoryBrowsers();
  if (browsers.empty()) {
    std::fprintf(stderr, "no conversation with a history browser\n");
    return 1;
  }
  std::vector<double> roundMs;
  double steps[5] = {};  // answer, object, documentElement, outerText, release
  size_t characters = 0;
  for (int r = 0; r <= rounds; ++r) {  // round 0 loads what COM needs, and is not counted
    characters = 0;
    double step[5] = {};
    const double start = NowMs();
    for (HWND browser : browsers) {
      double at = NowMs();
      auto lap = [&](int i) {
        const double t = NowMs();
        step[i] += t - at;
        at = t;
      };
      const auto result =
          ssz::SendMessageWithTimeout(browser, getObject, 0, 0, SMTO_ABORTIFHUNG, 1000);
      lap(0);
      if (!result || *result == 0) continue;
      ssz::ComPtr<IDispatch> document;
      if (FAILED(ObjectFromLresult(*result, kIidHtmlDocument, 0, document.put_void()))) continue;
      lap(1);
      ssz::ComPtr<IDispatch> root = ssz::GetObjectProperty(document.get(), L"documentElement");
      lap(2);
      characters += ssz::GetTextProperty(root.get(), L"outerText").value_or(ssz::Text()).size();
      lap(3);
      root.reset();
      document.reset();
      lap(4);
    }
    if (r > 0) {
      roundMs.push_back(NowMs() - start);
      for (int i = 0; i < 5; ++i) steps[i] += step[i];
    }
  }
  std::sort(roundMs.begin(), roundMs.end());
  const double median = roundMs[roundMs.size() / 2];
  std::printf("conversations %zu rounds %d ms_per_read %.2f characters %zu\n", browsers.size(),
              rounds, median / static_cast<double>(browsers.size()), characters);
  const double reads = static_cast<double>(rounds) * static_cast<double>(browsers.size());
  std::printf("  answer %.2f object %.2f documentElement %.2f outerText %.2f release %.2f\n",
              steps[0] / reads, steps[1] / reads, steps[2] / reads, steps[3] / reads,
              steps[4] / reads);
  return 0;
}
