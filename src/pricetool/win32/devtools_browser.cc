#include "pricetool/win32/devtools_browser.h"

#include <string_view>
#include <utility>

#include "base/diagnostic_log.h"
#include "base/win32/system_error.h"
#include "base/win32/wide_string.h"
#include "pricetool/devtools_address.h"
#include "pricetool/win32/browser_launch.h"
#include "pricetool/win32/loopback_http.h"

namespace ssz {
namespace {

using Json = DevToolsSocket::Json;

// A browser that cannot be started is tried again after this long, not at every call.
constexpr ULONGLONG kStartRetryMs = 10000;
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
// Calls in a row without an answer in time after which a started browser is ended.
constexpr int kUnansweredCalls = 3;
// The most the outbox holds while the browser does not read (about a minute of typing);
// beyond it, new input is dropped.
constexpr size_t kOutboxLimit = 1000;
// The HTTP statuses of a server's failure.
constexpr int kFirstServerError = 500, kLastServerError = 599;
// Screencast frames: JPEG of this quality, every frame.
constexpr int kFrameQuality = 85;

// The page's first-document script: navigator.webdriver reads false, as in a browser that
// nobody drives (the launch switch does it too; this covers a browser attached to).
constexpr char kOrdinaryNavigatorScript[] =
    "Object.defineProperty(Navigator.prototype, 'webdriver', "
    "{get: () => false, configurable: true});";

// The languages as a Chinese user's browser has them: the browser adds the q-values itself
// (Accept-Language "zh-CN,zh;q=0.9", navigator.languages ["zh-CN", "zh"]).
constexpr char kLanguages[] = "zh-CN,zh";

// The user agent of an installed browser as an ordinary window of it would send it.
// ("HeadlessChrome/120.0" is "Chrome/120.0" in a window.)
std::string WithoutHeadless(std::string agent) {
  constexpr std::string_view kHeadless = "Headless";
  for (size_t at; (at = agent.find(kHeadless)) != std::string::npos;)
    agent.erase(at, kHeadless.size());
  return agent;
}

// navigator.platform and the client hints' platform of the system the user agent names.
std::pair<const char*, const char*> PlatformOf(const std::string& agent) {
  if (agent.find("Windows") != std::string::npos) return {"Win32", "Windows"};
  if (agent.find("Mac OS") != std::string::npos) return {"MacIntel", "macOS"};
  return {"Linux x86_64", "Linux"};
}

// The major version after `product`/ in the user agent ("Chrome/120.0.1" gives "120").
std::string MajorVersion(const std::string& agent, const std::string& product) {
  const size_t at = agent.find(product + "/");
  if (at == std::string::npos) return "";
  const size_t from = at + product.size() + 1;
  return agent.substr(from, agent.find('.', from) - from);
}

std::string Utf8(TextView text) { return ToUtf8(text); }

// A JavaScript string literal holding `text` (JSON's strings are JavaScript's).
std::string Literal(TextView text) {
  return Json(Utf8(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The DOM's key name of the keys that act by their name (editing, focus moves).
const char* KeyName(int virtualKey) {
  switch (virtualKey) {
    case VK_BACK:
      return "Backspace";
    case VK_TAB:
      return "Tab";
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Escape";
    case VK_PRIOR:
      return "PageUp";
    case VK_NEXT:
      return "PageDown";
    case VK_END:
      return "End";
    case VK_HOME:
      return "Home";
    case VK_LEFT:
      return "ArrowLeft";
    case VK_UP:
      return "ArrowUp";
    case VK_RIGHT:
      return "ArrowRight";
    case VK_DOWN:
      return "ArrowDown";
    case VK_DELETE:
      return "Delete";
    default:
      return nullptr;
  }
}

// The path of a WebSocket address the browser gives; none when it has none.
std::optional<std::wstring> WebSocketPath(const std::string& url) {
  const auto address = ParseDevToolsAddress(FromUtf8(url));
  if (!address || address->path.empty()) return std::nullopt;
  return WideString(address->path);
}

std::string ElementExpression(size_t index) {
  return "document.getElementsByTagName('*')[" + std::to_string(index) + "]";
}

// The WebSocket path ("/devtools/page/…") of the browser's first page; a new blank page
// when it has none.
std::optional<std::wstring> PageSocketPath(const std::wstring& host, unsigned short port,
                                           const std::atomic<bool>& interrupted,
                                           int answerMs = kPageListMs) {
  for (const wchar_t* verb : {L"GET", L"PUT"}) {
    if (interrupted) return std::nullopt;
    const auto body = HttpRequest(
        host, port, verb, verb[0] == L'G' ? L"/json/list" : L"/json/new?about:blank", answerMs);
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

}  // namespace

class DevToolsBrowser::Busy {
 public:
  Busy(DevToolsBrowser& browser, std::string what) : browser_(browser) {
    AcquireSRWLockExclusive(&browser_.doingLock_);
    before_ = std::exchange(browser_.doing_, std::move(what));
    beforeSince_ = std::exchange(browser_.doingSince_, GetTickCount64());
    ReleaseSRWLockExclusive(&browser_.doingLock_);
  }
  ~Busy() {
    AcquireSRWLockExclusive(&browser_.doingLock_);
    browser_.doing_ = std::move(before_);
    browser_.doingSince_ = beforeSince_;
    ReleaseSRWLockExclusive(&browser_.doingLock_);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  DevToolsBrowser& browser_;
  std::string before_;
  ULONGLONG beforeSince_;
};

std::string DevToolsBrowser::Doing() const {
  AcquireSRWLockShared(&doingLock_);
  const std::string doing = doing_;
  const ULONGLONG since = doingSince_;
  ReleaseSRWLockShared(&doingLock_);
  if (doing.empty()) return doing;
  return doing + " for " + std::to_string((GetTickCount64() - since) / 1000) + " s";
}

DevToolsBrowser::DevToolsBrowser(DevToolsEndpoint endpoint, int viewWidth, int viewHeight)
    : endpoint_(std::move(endpoint)),
      viewWidth_(viewWidth),
      viewHeight_(viewHeight),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  sender_.reset(CreateThread(nullptr, 0, &SenderMain, this, 0, nullptr));
  if (!sender_) LogLastError("pricetool:devtools-sender", "CreateThread");
}

DevToolsBrowser::~DevToolsBrowser() {
  // The connection first: its reader queues acknowledgements for the sender.
  ReplaceSocket(nullptr);
  StopSender();
  if (port_) CloseStartedBrowser();
}

void DevToolsBrowser::Interrupt() {
  interrupted_ = true;
  if (stop_) SetEvent(stop_.get());
  AcquireSRWLockShared(&socketLock_);
  if (socket_) socket_->Abort();
  if (connecting_) connecting_->Abort();
  ReleaseSRWLockShared(&socketLock_);
}

DWORD WINAPI DevToolsBrowser::SenderMain(void* self) {
  static_cast<DevToolsBrowser*>(self)->SendUntilStopped();
  return 0;
}

void DevToolsBrowser::SendUntilStopped() {
  for (;;) {
    AcquireSRWLockExclusive(&outboxLock_);
    while (!senderStopping_ && outbox_.empty())
      SleepConditionVariableSRW(&outboxChanged_, &outboxLock_, INFINITE, 0);
    if (senderStopping_) {
      ReleaseSRWLockExclusive(&outboxLock_);
      return;
    }
    Outgoing next = std::move(outbox_.front());
    outbox_.pop_front();
    ReleaseSRWLockExclusive(&outboxLock_);
    // While this send waits for a browser that does not read, what the window gives meanwhile
    // gathers in the outbox (mouse moves merged).
    PostCommand(next.method, std::move(next.params));
  }
}

void DevToolsBrowser::StopSender() {
  AcquireSRWLockExclusive(&outboxLock_);
  senderStopping_ = true;
  outbox_.clear();
  ReleaseSRWLockExclusive(&outboxLock_);
  WakeAllConditionVariable(&outboxChanged_);
  // A send in progress ends by the connection's send time-out at the latest.
  if (sender_) WaitForSingleObject(sender_.get(), INFINITE);
  sender_.reset();
}

void DevToolsBrowser::Send(const std::string& method, Json params, bool mouseMove) {
  if (!sender_) return PostCommand(method, std::move(params));
  AcquireSRWLockExclusive(&outboxLock_);
  bool queued = false;
  if (senderStopping_) {
    queued = true;  // the end: nothing more is sent
  } else if (mouseMove && !outbox_.empty() && outbox_.back().mouseMove) {
    // The pointer's latest place is what counts: the move still waiting is replaced.
    outbox_.back().params = std::move(params);
    queued = true;
  } else if (outbox_.size() < kOutboxLimit) {
    outbox_.push_back({method, std::move(params), mouseMove});
    queued = true;
  }
  const bool tell = !queued && !std::exchange(outboxFullTold_, true);
  if (queued && outbox_.size() <= 1) outboxFullTold_ = false;  // it had drained meanwhile
  ReleaseSRWLockExclusive(&outboxLock_);
  WakeConditionVariable(&outboxChanged_);
  if (tell) {
    Diagnostics().Failure("pricetool:devtools-outbox",
                          "the browser reads nothing: the seller's input is dropped");
  }
}

std::optional<Json> DevToolsBrowser::PageCall(const std::string& method, Json params) {
  const Busy busy(*this, "the answer to " + method);
  bool timedOut = false;
  auto answer = socket_->Call(method, std::move(params), endpoint_.callTimeoutMs, &timedOut);
  if (!timedOut || interrupted_) {
    unanswered_ = 0;
    return answer;
  }
  if (++unanswered_ < kUnansweredCalls) return answer;
  unanswered_ = 0;
  Diagnostics().Failure("pricetool:devtools-hung", "the browser answered none of " +
                                                       std::to_string(kUnansweredCalls) +
                                                       " calls in a row; ended and started again");
  // The browser goes first, so the connection to it ends at once.
  if (port_ && !endpoint_.program.empty()) EndStartedBrowser();
  ReplaceSocket(nullptr);
  nextStartAttempt_ = 0;
  return answer;
}

void DevToolsBrowser::ReplaceSocket(std::unique_ptr<DevToolsSocket> next) {
  const Busy busy(*this, "the end of a connection to the browser");
  AcquireSRWLockExclusive(&socketLock_);
  std::swap(socket_, next);
  ReleaseSRWLockExclusive(&socketLock_);
  // The old connection ends here, outside the lock: its reader is joined first.
  next.reset();
}

void DevToolsBrowser::PostCommand(const std::string& method, Json params) {
  AcquireSRWLockShared(&socketLock_);
  if (socket_ && !socket_->Closed()) socket_->Post(method, std::move(params));
  ReleaseSRWLockShared(&socketLock_);
}

void DevToolsBrowser::CloseStartedBrowser() {
  const Busy busy(*this, "the browser's end");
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
    EndStartedBrowser();
  }
  process_.reset();
  job_.reset();  // the job ends whatever of the browser is left
  port_ = 0;
}

void DevToolsBrowser::EndStartedBrowser() {
  const Busy busy(*this, "the browser's end (ended without asking)");
  if (job_) TerminateJobObject(job_.get(), 1);
  if (process_) TerminateProcess(process_.get(), 1);
  if (!process_) {
    // A Linux browser under Wine: found by its profile's lock.
    EndProfileHolder(endpoint_.program, endpoint_.profileFolder, 0, stop_.get());
  }
  process_.reset();
  job_.reset();
  port_ = 0;
}

bool DevToolsBrowser::TakeOverLeftBrowser() {
  // Its port, in the file it wrote when it started listening: a browser that still runs
  // there is ours to drive (it keeps the seller's login); starting another on its profile
  // would only hand the new one's command line to it.
  if (const unsigned short left = ActivePort(endpoint_.profileFolder);
      left && HttpRequest(L"127.0.0.1", left, L"GET", L"/json/version", kLeftBrowserMs)) {
    Diagnostics().Note("pricetool: took over the browser left running on port " +
                       std::to_string(left));
    port_ = left;
    return true;
  }
  // One that holds the profile but does not answer (stopped, hung) is ended.
  EndProfileHolder(endpoint_.program, endpoint_.profileFolder, kLeftBrowserGraceMs, stop_.get());
  return false;
}

bool DevToolsBrowser::Start() {
  const bool started = Connect();
  if (!started) nextStartAttempt_ = GetTickCount64() + kStartRetryMs;
  return started;
}

bool DevToolsBrowser::Connect() {
  const Busy busy(*this, "the browser's start and connection");
  ReplaceSocket(nullptr);
  unanswered_ = 0;
  if (interrupted_) return false;
  std::wstring host = endpoint_.host;
  unsigned short port = endpoint_.port;
  if (!endpoint_.program.empty()) {
    // Only the connection was lost (the browser closed it, or refused a frame) while the
    // browser still answers: that browser is connected to again. A new one would start
    // without the seller's login, whose session cookie lives only in the running browser.
    if (port_ && HttpRequest(L"127.0.0.1", port_, L"GET", L"/json/version", kLeftBrowserMs)) {
      Diagnostics().Note("pricetool: the browser still answers: its page is connected to again");
    } else {
      if (port_) CloseStartedBrowser();
      if (!TakeOverLeftBrowser()) {
        if (interrupted_) return false;
        auto launched = LaunchHeadless(endpoint_.program, endpoint_.profileFolder,
                                       endpoint_.extraArgs, viewWidth_, viewHeight_, stop_.get());
        if (!launched) return false;
        process_ = std::move(launched->process);
        job_ = std::move(launched->job);
        port_ = launched->port;
      }
    }
    host = L"127.0.0.1";
    port = port_;
  }
  const auto path = PageSocketPath(host, port, interrupted_);
  if (!path) {
    if (!interrupted_) {
      Diagnostics().Failure("pricetool:devtools-no-page", "the browser offers no page to drive");
    }
    return false;
  }
  auto socket = DevToolsSocket::Connect(
      host, port, *path, [this](DevToolsSocket& from, const std::string& method, Json& params) {
        OnEvent(from, method, params);
      });
  if (!socket) {
    Diagnostics().Failure("pricetool:devtools-connect", "the browser's page did not connect");
    return false;
  }
  // Its first calls can be cut short too.
  AcquireSRWLockExclusive(&socketLock_);
  connecting_ = socket.get();
  ReleaseSRWLockExclusive(&socketLock_);
  if (interrupted_) socket->Abort();
  PresentAsOrdinaryBrowser(*socket);
  AcquireSRWLockExclusive(&socketLock_);
  connecting_ = nullptr;
  ReleaseSRWLockExclusive(&socketLock_);
  if (interrupted_) return false;
  ReplaceSocket(std::move(socket));
  // The window may start or stop the picture meanwhile: what it asked for last is read only
  // now that its commands reach this connection.
  AcquireSRWLockShared(&frameLock_);
  const bool screencasting = screencasting_;
  ReleaseSRWLockShared(&frameLock_);
  if (screencasting) PostCommand("Page.startScreencast", ScreencastParams());
  Diagnostics().Note(connectedOnce_ ? "pricetool: connected to the browser again"
                                    : "pricetool: connected to the browser");
  connectedOnce_ = true;
  return true;
}

// The page's size, the desktop's screen, and what the site sees of the browser: the
// installed browser's own user agent without "Headless" (also in the client hints), Chinese
// as its language, navigator.webdriver false.
void DevToolsBrowser::PresentAsOrdinaryBrowser(DevToolsSocket& socket) {
  socket.Call("Emulation.setDeviceMetricsOverride",
              {{"width", viewWidth_},
               {"height", viewHeight_},
               {"deviceScaleFactor", 1},
               {"mobile", false},
               {"screenWidth", GetSystemMetrics(SM_CXSCREEN)},
               {"screenHeight", GetSystemMetrics(SM_CYSCREEN)}});
  const auto version = socket.Call("Browser.getVersion", Json::object());
  if (version && version->contains("userAgent") && (*version)["userAgent"].is_string()) {
    const std::string agent = WithoutHeadless((*version)["userAgent"].get<std::string>());
    const auto [platform, hintsPlatform] = PlatformOf(agent);
    const std::string major = MajorVersion(agent, "Chrome");
    Json brands = Json::array({{{"brand", "Not_A Brand"}, {"version", "8"}},
                               {{"brand", "Chromium"}, {"version", major}}});
    if (const std::string edge = MajorVersion(agent, "Edg"); !edge.empty())
      brands.push_back({{"brand", "Microsoft Edge"}, {"version", edge}});
    const bool overridden =
        socket
            .Call("Emulation.setUserAgentOverride", {{"userAgent", agent},
                                                     {"acceptLanguage", kLanguages},
                                                     {"platform", platform},
                                                     {"userAgentMetadata",
                                                      {{"brands", brands},
                                                       {"fullVersion", ""},
                                                       {"platform", hintsPlatform},
                                                       {"platformVersion", ""},
                                                       {"architecture", "x86"},
                                                       {"model", ""},
                                                       {"mobile", false}}}})
            .has_value();
    if (!overridden)
      Diagnostics().Failure("pricetool:devtools-agent", "the user agent could not be set");
  } else {
    Diagnostics().Failure("pricetool:devtools-agent", "the browser did not tell its user agent");
  }
  socket.Call("Page.addScriptToEvaluateOnNewDocument", {{"source", kOrdinaryNavigatorScript}});
}

bool DevToolsBrowser::EnsureRunning() {
  if (interrupted_) return false;
  const bool exited = process_ && WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
  const bool gone = !socket_ || socket_->Closed() || exited;
  if (!gone) return true;
  if (socket_) {
    DWORD code = 0;
    if (exited) GetExitCodeProcess(process_.get(), &code);
    Diagnostics().Failure("pricetool:devtools-lost",
                          exited ? "the browser ended, exit code " + std::to_string(code)
                                 : std::string("the connection to the browser was lost"));
    ReplaceSocket(nullptr);
  }
  if (GetTickCount64() < nextStartAttempt_) return false;
  return Start();
}

std::optional<Json> DevToolsBrowser::Evaluate(const std::string& expression) {
  if (!EnsureRunning()) return std::nullopt;
  auto answer = PageCall("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
  if (!answer || answer->contains("exceptionDetails")) return std::nullopt;
  const Json& result = (*answer)["result"];
  if (!result.is_object() || !result.contains("value")) return std::nullopt;
  return result["value"];
}

std::optional<Text> DevToolsBrowser::EvaluateText(const std::string& expression) {
  auto value = Evaluate(expression);
  if (!value || !value->is_string()) return std::nullopt;
  return FromUtf8(value->get<std::string>());
}

bool DevToolsBrowser::Navigate(TextView url) {
  if (!EnsureRunning()) return false;
  const auto answer = PageCall("Page.navigate", {{"url", Utf8(url)}});
  if (!answer) {
    Diagnostics().Failure("pricetool:page-navigate", "the browser did not take the address");
    return false;
  }
  // A load that fails at once (refused, no such name) is told in the answer.
  const std::string error = answer->value("errorText", "");
  Diagnostics().Note("pricetool: page load " + Utf8(url) + (error.empty() ? "" : ": " + error));
  return true;
}

bool DevToolsBrowser::Refresh() {
  if (!EnsureRunning()) return false;
  return PageCall("Page.reload", Json::object()).has_value();
}

std::optional<Text> DevToolsBrowser::LocationUrl() {
  return EvaluateText("document.location.href");
}

std::optional<Text> DevToolsBrowser::BodyInnerHtml() {
  return EvaluateText("document.body ? document.body.innerHTML : null");
}

std::optional<Text> DevToolsBrowser::BodyOuterHtml() {
  return EvaluateText("document.body ? document.body.outerHTML : null");
}

std::optional<Text> DevToolsBrowser::BodyOuterText() {
  // The rendered text separates lines with LF; the cutting rules expect CR LF.
  auto text = EvaluateText("document.body ? document.body.innerText : null");
  if (!text) return std::nullopt;
  return ReplaceAll(ReplaceAll(*text, u"\r\n", u"\n"), u"\n", u"\r\n");
}

bool DevToolsBrowser::LoadFailed() {
  // The browser's own error page (a network error: refused, reset, no such name, time-out)
  // has its own scheme; a server's failure is the navigation's status.
  const auto status = Evaluate(
      "(function(){if (location.protocol === 'chrome-error:') return -1;"
      " var n = performance.getEntriesByType('navigation')[0];"
      " return n && n.responseStatus ? n.responseStatus : 0;})()");
  if (!status || !status->is_number_integer()) return false;
  const int code = status->get<int>();
  const bool failed = code < 0 || (code >= kFirstServerError && code <= kLastServerError);
  if (failed) {
    Diagnostics().Failure("pricetool:page-failed",
                          code < 0 ? "a page did not load: the browser shows its error page"
                                   : "a page did not load: HTTP " + std::to_string(code));
  }
  return failed;
}

std::optional<size_t> DevToolsBrowser::ElementCount() {
  auto value = Evaluate("document.getElementsByTagName('*').length");
  if (!value || !value->is_number_unsigned()) return std::nullopt;
  return value->get<size_t>();
}

std::optional<Text> DevToolsBrowser::ElementTagName(size_t index) {
  const std::string e = ElementExpression(index);
  return EvaluateText("(function(e){return e ? e.tagName : null;})(" + e + ")");
}

std::optional<Text> DevToolsBrowser::ElementOuterHtml(size_t index) {
  const std::string e = ElementExpression(index);
  return EvaluateText("(function(e){return e ? e.outerHTML : null;})(" + e + ")");
}

bool DevToolsBrowser::SetElementValue(size_t index, TextView value) {
  const std::string e = ElementExpression(index);
  auto done = Evaluate("(function(e){if(!e) return false; e.value=" + Literal(value) +
                       "; return true;})(" + e + ")");
  return done && done->is_boolean() && done->get<bool>();
}

bool DevToolsBrowser::SubmitForm(TextView name) {
  // The prototype's submit: a field named "submit" would hide the form's own method.
  auto done = Evaluate(
      "(function(f){if(!(f instanceof HTMLFormElement)) return false;"
      " HTMLFormElement.prototype.submit.call(f); return true;})(document.forms[" +
      Literal(name) + "])");
  return done && done->is_boolean() && done->get<bool>();
}

void DevToolsBrowser::StartScreencast(HWND window, UINT message) {
  AcquireSRWLockExclusive(&frameLock_);
  frameWindow_ = window;
  frameMessage_ = message;
  screencasting_ = true;
  ReleaseSRWLockExclusive(&frameLock_);
  // Not connected yet: the connection starts it.
  Send("Page.startScreencast", ScreencastParams());
}

DevToolsSocket::Json DevToolsBrowser::ScreencastParams() const {
  return {{"format", "jpeg"},
          {"quality", kFrameQuality},
          {"maxWidth", viewWidth_},
          {"maxHeight", viewHeight_},
          {"everyNthFrame", 1}};
}

void DevToolsBrowser::StopScreencast() {
  AcquireSRWLockExclusive(&frameLock_);
  screencasting_ = false;
  ReleaseSRWLockExclusive(&frameLock_);
  Send("Page.stopScreencast", Json::object());
}

// On the reader thread: the frame is decoded here, so the window only copies it.
void DevToolsBrowser::OnEvent(DevToolsSocket&, const std::string& method, Json& params) {
  if (method != "Page.screencastFrame") return;
  const auto data = params.find("data");
  const auto session = params.find("sessionId");
  if (data == params.end() || !data->is_string() || session == params.end() ||
      !session->is_number_integer()) {
    return;
  }
  auto picture = std::make_unique<PagePicture>();
  if (!picture->Decode(data->get_ref<const std::string&>())) {
    Send("Page.screencastFrameAck", {{"sessionId", session->get<int>()}});
    return;
  }
  AcquireSRWLockExclusive(&frameLock_);
  const bool unread = frame_ != nullptr;
  const int dropped = frameSession_;
  frame_ = std::move(picture);
  frameSession_ = session->get<int>();
  const HWND window = frameWindow_;
  const UINT message = frameMessage_;
  ReleaseSRWLockExclusive(&frameLock_);
  // The browser sends the next frame only after the last is acknowledged: a frame replaced
  // unread is acknowledged here, the others once the window takes them.
  if (unread) {
    Send("Page.screencastFrameAck", {{"sessionId", dropped}});
  } else if (window) {
    PostMessageW(window, message, 0, 0);
  }
}

std::unique_ptr<PagePicture> DevToolsBrowser::TakeFrame() {
  AcquireSRWLockExclusive(&frameLock_);
  std::unique_ptr<PagePicture> frame = std::move(frame_);
  const int session = frameSession_;
  ReleaseSRWLockExclusive(&frameLock_);
  if (frame) Send("Page.screencastFrameAck", {{"sessionId", session}});
  return frame;
}

void DevToolsBrowser::MouseEvent(const char* type, int x, int y, const char* button, int clickCount,
                                 int modifiers) {
  Send("Input.dispatchMouseEvent",
       {{"type", type},
        {"x", x},
        {"y", y},
        {"button", button},
        {"clickCount", clickCount},
        {"modifiers", modifiers}},
       std::string_view(type) == "mouseMoved");
}

void DevToolsBrowser::MouseWheel(int x, int y, int deltaY) {
  Send("Input.dispatchMouseEvent",
       {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", deltaY}});
}

void DevToolsBrowser::KeyEvent(const char* type, int virtualKey, const std::string& utf8Text,
                               int modifiers) {
  Json params = {{"type", type}, {"modifiers", modifiers}};
  if (virtualKey) {
    params["windowsVirtualKeyCode"] = virtualKey;
    params["nativeVirtualKeyCode"] = virtualKey;
    if (const char* name = KeyName(virtualKey)) {
      params["key"] = name;
      params["code"] = name;
    }
  }
  if (!utf8Text.empty()) {
    params["text"] = utf8Text;
    params["unmodifiedText"] = utf8Text;
  }
  Send("Input.dispatchKeyEvent", std::move(params));
}

}  // namespace ssz
