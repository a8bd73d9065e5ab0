#include "pricetool/win32/devtools_browser_life.h"

#include <nlohmann/json.hpp>

#include "base/diagnostic_log.h"
#include "base/win32/wide_string.h"
#include "pricetool/devtools_address.h"
#include "pricetool/win32/browser_launch.h"
#include "pricetool/win32/devtools_socket.h"
#include "pricetool/win32/loopback_http.h"

namespace ssz {
namespace {

using Json = nlohmann::json;

// How long the browser has to close itself when the program ends, before it is ended: its
// endpoint's answers, the close, its process's end (after an interrupt: the program ends).
constexpr int kCloseAnswerMs = 1000;
constexpr DWORD kCloseMs = 1500, kExitMs = 3000, kInterruptedExitMs = 1000;
// How long a page list of a starting browser, and a browser left by an earlier run, have
// to answer.
constexpr int kPageListMs = 3000, kLeftBrowserMs = 2000;
// A browser left by an earlier run that does not answer is asked to end for this long,
// then killed.
constexpr DWORD kLeftBrowserGraceMs = 3000;

// The path of a WebSocket address the browser gives; none when it has none.
std::optional<std::wstring> WebSocketPath(const std::string& url) {
  const auto address = ParseDevToolsAddress(FromUtf8(url));
  if (!address || address->path.empty()) return std::nullopt;
  return WideString(address->path);
}

bool Answers(unsigned short port) {
  return HttpRequest(L"127.0.0.1", port, L"GET", L"/json/version", kLeftBrowserMs).has_value();
}

}  // namespace

std::optional<std::wstring> PageSocketPath(const std::wstring& host, unsigned short port,
                                           const std::atomic<bool>& interrupted) {
  for (const wchar_t* verb : {L"GET", L"PUT"}) {
    if (interrupted) return std::nullopt;
    const auto body = HttpRequest(
        host, port, verb, verb[0] == L'G' ? L"/json/list" : L"/json/new?about:blank", kPageListMs);
    if (!body) continue;
    Json parsed = Json::parse(*body, nullptr, false);
    if (parsed.is_object()) parsed = Json::array({parsed});
    if (!parsed.is_array()) continue;
    for (const Json& target : parsed) {
      if (target.value("type", "") != "page") continue;
      // ws://127.0.0.1:port/devtools/page/ID
      if (auto path = WebSocketPath(target.value("webSocketDebuggerUrl", ""))) return path;
    }
  }
  return std::nullopt;
}

BrowserLife::BrowserLife(const DevToolsEndpoint& endpoint, int viewWidth, int viewHeight,
                         HANDLE stop, const std::atomic<bool>& interrupted, BrowserWaits& waits)
    : endpoint_(endpoint),
      viewWidth_(viewWidth),
      viewHeight_(viewHeight),
      stop_(stop),
      interrupted_(interrupted),
      waits_(waits) {}

std::optional<BrowserOrigin> BrowserLife::Bring() {
  // Only the connection was lost (the browser closed it, or refused a frame) while the
  // browser still answers: that browser is connected to again. A new one would start
  // without the seller's login, whose session cookie lives only in the running browser.
  if (port_ && Answers(port_)) {
    Diagnostics().Note("pricetool: the browser still answers: its page is connected to again");
    return BrowserOrigin::kSame;
  }
  if (port_) Close();
  if (TakeOverLeftBrowser()) return BrowserOrigin::kLeft;
  if (interrupted_) return std::nullopt;
  auto launched = LaunchHeadless(endpoint_.program, endpoint_.profileFolder, endpoint_.extraArgs,
                                 viewWidth_, viewHeight_, stop_);
  if (!launched) return std::nullopt;
  process_ = std::move(launched->process);
  job_ = std::move(launched->job);
  port_ = launched->port;
  return BrowserOrigin::kLaunched;
}

bool BrowserLife::Exited(DWORD* code) const {
  if (!process_ || WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(process_.get(), code);
  return true;
}

void BrowserLife::Close() {
  const BrowserWaits::Scope busy(waits_, "the browser's end");
  // Closing through the browser's own endpoint also ends a browser that the process handle
  // does not follow (a Linux program started from Wine), and keeps the seller's login: the
  // browser writes its profile on the way out. Each step is bounded, so that the program's
  // end never waits long for a browser that does not answer.
  if (const auto version =
          HttpRequest(L"127.0.0.1", port_, L"GET", L"/json/version", kCloseAnswerMs)) {
    const Json parsed = Json::parse(*version, nullptr, false);
    if (const auto path =
            WebSocketPath(parsed.is_object() ? parsed.value("webSocketDebuggerUrl", "") : "")) {
      auto control = DevToolsSocket::Connect(L"127.0.0.1", port_, *path, nullptr);
      if (control) control->Call("Browser.close", Json::object(), kCloseMs);
    }
  }
  // (Under Wine a Linux program has no handle: it ends by itself once closed.)
  if (process_ && WaitForSingleObject(process_.get(), interrupted_ ? kInterruptedExitMs
                                                                   : kExitMs) != WAIT_OBJECT_0) {
    End();
  }
  process_.reset();
  job_.reset();  // the job ends whatever of the browser is left
  port_ = 0;
}

void BrowserLife::End() {
  const BrowserWaits::Scope busy(waits_, "the browser's end (ended without asking)");
  if (job_) TerminateJobObject(job_.get(), 1);
  if (process_) TerminateProcess(process_.get(), 1);
  if (!process_) {
    // A Linux browser under Wine: found by its profile's lock.
    EndProfileHolder(endpoint_.program, endpoint_.profileFolder, 0, stop_);
  }
  process_.reset();
  job_.reset();
  port_ = 0;
}

bool BrowserLife::TakeOverLeftBrowser() {
  // Its port, in the file it wrote when it started listening: a browser that still runs
  // there is ours to drive (it keeps the seller's login); starting another on its profile
  // would only hand the new one's command line to it.
  if (const unsigned short left = ActivePort(endpoint_.profileFolder); left && Answers(left)) {
    Diagnostics().Note("pricetool: took over the browser left running on port " +
                       std::to_string(left));
    port_ = left;
    return true;
  }
  // One that holds the profile but does not answer (stopped, hung) is ended.
  EndProfileHolder(endpoint_.program, endpoint_.profileFolder, kLeftBrowserGraceMs, stop_);
  return false;
}

}  // namespace ssz
