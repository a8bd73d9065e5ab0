#include "pricetool/win32/devtools_browser.h"

#include <string_view>
#include <utility>

#include "base/diagnostic_log.h"
#include "pricetool/win32/devtools_input.h"
#include "pricetool/win32/devtools_presentation.h"

namespace ssz {
namespace {

using Json = DevToolsSocket::Json;

// A browser that cannot be started is tried again after this long, not at every call.
constexpr ULONGLONG kStartRetryMs = 10000;
// Calls in a row without an answer in time after which a started browser is ended.
constexpr int kUnansweredCalls = 3;
// The HTTP statuses of a server's failure.
constexpr int kFirstServerError = 500, kLastServerError = 599;

std::string Utf8(TextView text) { return ToUtf8(text); }

// A JavaScript string literal holding `text` (JSON's strings are JavaScript's).
std::string Literal(TextView text) {
  return Json(Utf8(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ElementExpression(size_t index) {
  return "document.getElementsByTagName('*')[" + std::to_string(index) + "]";
}

}  // namespace

DevToolsBrowser::DevToolsBrowser(DevToolsEndpoint endpoint, int viewWidth, int viewHeight)
    : endpoint_(std::move(endpoint)),
      viewWidth_(viewWidth),
      viewHeight_(viewHeight),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      channel_(waits_),
      screencast_(channel_, viewWidth, viewHeight),
      life_(endpoint_, viewWidth, viewHeight, stop_.get(), interrupted_, waits_) {}

DevToolsBrowser::~DevToolsBrowser() {
  channel_.Close();
  if (life_.port()) life_.Close();
}

void DevToolsBrowser::Interrupt() {
  interrupted_ = true;
  if (stop_) SetEvent(stop_.get());
  channel_.Abort();
}

std::optional<Json> DevToolsBrowser::PageCall(const std::string& method, Json params) {
  bool timedOut = false;
  auto answer = channel_.Call(method, std::move(params), endpoint_.callTimeoutMs, &timedOut);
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
  if (life_.port() && !endpoint_.program.empty()) life_.End();
  channel_.Replace(nullptr);
  nextStartAttempt_ = 0;
  return answer;
}

bool DevToolsBrowser::Start() {
  const bool started = Connect();
  if (!started) nextStartAttempt_ = GetTickCount64() + kStartRetryMs;
  return started;
}

bool DevToolsBrowser::Connect() {
  const BrowserWaits::Scope busy(waits_, "the browser's start and connection");
  channel_.Replace(nullptr);
  unanswered_ = 0;
  if (interrupted_) return false;
  std::wstring host = endpoint_.host;
  unsigned short port = endpoint_.port;
  std::optional<BrowserOrigin> origin;
  if (!endpoint_.program.empty()) {
    origin = life_.Bring();
    if (!origin) return false;
    host = L"127.0.0.1";
    port = life_.port();
  }
  const auto path = PageSocketPath(host, port, interrupted_);
  if (!path) {
    if (!interrupted_) {
      Diagnostics().Failure("pricetool:devtools-no-page", "the browser offers no page to drive");
    }
    return false;
  }
  auto socket = DevToolsSocket::Connect(
      host, port, *path, [this](DevToolsSocket&, const std::string& method, Json& params) {
        screencast_.OnEvent(method, params);
      });
  if (!socket) {
    Diagnostics().Failure("pricetool:devtools-connect", "the browser's page did not connect");
    return false;
  }
  // Its first calls can be cut short too.
  channel_.SetConnecting(socket.get());
  if (interrupted_) socket->Abort();
  PresentAsOrdinaryBrowser(*socket, viewWidth_, viewHeight_);
  // A browser started here after one that served: it would show the login page where the
  // session cookie had not reached the old one's disk store yet.
  if (origin == BrowserOrigin::kLaunched && keptLogin_.Count()) RestoreLogin(*socket);
  channel_.SetConnecting(nullptr);
  if (interrupted_) return false;
  channel_.Replace(std::move(socket));
  screencast_.Resume();
  Diagnostics().Note(connectedOnce_ ? "pricetool: connected to the browser again"
                                    : "pricetool: connected to the browser");
  connectedOnce_ = true;
  return true;
}

bool DevToolsBrowser::EnsureRunning() {
  if (interrupted_) return false;
  DWORD code = 0;
  const bool exited = life_.Exited(&code);
  if (channel_.Open() && !exited) return true;
  if (channel_.Connected()) {
    Diagnostics().Failure("pricetool:devtools-lost",
                          exited ? "the browser ended, exit code " + std::to_string(code)
                                 : std::string("the connection to the browser was lost"));
    channel_.Replace(nullptr);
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

bool DevToolsBrowser::FillFirstInput(TextView marker, const std::optional<Text>& value) {
  // The walk of Browser::FillFirstInput inside the page: every element in document order, the
  // first input whose lower-cased markup holds the marker.
  auto found = Evaluate(
      "(function(marker, value){var all = document.getElementsByTagName('*');"
      " for (var i = 0; i < all.length; ++i) {var e = all[i];"
      " if (e.tagName.toLowerCase() !== 'input') continue;"
      " if (e.outerHTML.toLowerCase().indexOf(marker) < 0) continue;"
      " if (value !== null) e.value = value; return true;}"
      " return false;})(" +
      Literal(marker) + ", " + (value ? Literal(*value) : std::string("null")) + ")");
  return found && found->is_boolean() && found->get<bool>();
}

bool DevToolsBrowser::SubmitForm(TextView name) {
  // The prototype's submit: a field named "submit" would hide the form's own method.
  auto done = Evaluate(
      "(function(f){if(!(f instanceof HTMLFormElement)) return false;"
      " HTMLFormElement.prototype.submit.call(f); return true;})(document.forms[" +
      Literal(name) + "])");
  return done && done->is_boolean() && done->get<bool>();
}

void DevToolsBrowser::KeepLogin() {
  // A browser attached to is never replaced here.
  if (endpoint_.program.empty() || !EnsureRunning()) return;
  // Network.getAllCookies gives every cookie of the browser; Storage.getCookies serves where
  // a browser no longer has it.
  auto answer = PageCall("Network.getAllCookies", Json::object());
  if (!answer) answer = PageCall("Storage.getCookies", Json::object());
  const size_t before = keptLogin_.Count();
  if (!answer || !keptLogin_.Keep(*answer)) {
    Diagnostics().Failure("pricetool:login-keep", "the browser did not give its cookies");
  } else if (keptLogin_.Count() != before) {
    Diagnostics().Note("pricetool: the login is kept for a new browser (" +
                       std::to_string(keptLogin_.Count()) + " cookies)");
  }
}

void DevToolsBrowser::RestoreLogin(DevToolsSocket& socket) {
  const BrowserWaits::Scope busy(waits_, "the kept login given to the new browser");
  if (socket.Call("Network.setCookies", keptLogin_.SetCookiesParams()) ||
      socket.Call("Storage.setCookies", keptLogin_.SetCookiesParams())) {
    Diagnostics().Note("pricetool: the new browser has the login kept (" +
                       std::to_string(keptLogin_.Count()) + " cookies)");
  } else {
    Diagnostics().Failure("pricetool:login-restore",
                          "the new browser did not take the login kept from the one before");
  }
}

void DevToolsBrowser::MouseEvent(const char* type, int x, int y, const char* button, int clickCount,
                                 int modifiers) {
  channel_.Send("Input.dispatchMouseEvent",
                MouseEventParams(type, x, y, button, clickCount, modifiers),
                std::string_view(type) == "mouseMoved");
}

void DevToolsBrowser::MouseWheel(int x, int y, int deltaY) {
  channel_.Send("Input.dispatchMouseEvent", MouseWheelParams(x, y, deltaY));
}

void DevToolsBrowser::KeyEvent(const char* type, int virtualKey, const std::string& utf8Text,
                               int modifiers) {
  channel_.Send("Input.dispatchKeyEvent", KeyEventParams(type, virtualKey, utf8Text, modifiers));
}

}  // namespace ssz
