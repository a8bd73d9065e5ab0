#include "pricetool/win32/devtools_browser.h"

#include <utility>

#include "pricetool/win32/browser_launch.h"
#include "pricetool/win32/loopback_http.h"

namespace ssz {
namespace {

using Json = DevToolsSocket::Json;

// A browser that cannot be started is tried again after this long, not at every call.
constexpr ULONGLONG kStartRetryMs = 10000;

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

std::string ElementExpression(size_t index) {
  return "document.getElementsByTagName('*')[" + std::to_string(index) + "]";
}

// The WebSocket path ("/devtools/page/…") of the browser's first page; a new blank page
// when it has none.
std::optional<std::wstring> PageSocketPath(const std::wstring& host, unsigned short port) {
  for (const wchar_t* verb : {L"GET", L"PUT"}) {
    const auto body =
        HttpRequest(host, port, verb, verb[0] == L'G' ? L"/json/list" : L"/json/new?about:blank");
    if (!body) continue;
    Json parsed = Json::parse(*body, nullptr, false);
    if (parsed.is_object()) parsed = Json::array({parsed});
    if (!parsed.is_array()) continue;
    for (const Json& target : parsed) {
      if (target.value("type", "") != "page") continue;
      const std::string url = target.value("webSocketDebuggerUrl", "");
      // ws://127.0.0.1:port/devtools/page/ID: the path starts at the first slash after the host.
      const auto slash =
          url.find('/', url.find("//") == std::string::npos ? 0 : url.find("//") + 2);
      if (slash == std::string::npos) continue;
      const std::string path = url.substr(slash);
      return std::wstring(path.begin(), path.end());
    }
  }
  return std::nullopt;
}

}  // namespace

DevToolsBrowser::DevToolsBrowser(DevToolsEndpoint endpoint, int viewWidth, int viewHeight)
    : endpoint_(std::move(endpoint)), viewWidth_(viewWidth), viewHeight_(viewHeight) {}

DevToolsBrowser::~DevToolsBrowser() {
  socket_.reset();
  if (port_) CloseStartedBrowser();
}

void DevToolsBrowser::CloseStartedBrowser() {
  // Closing through the browser's own endpoint also ends a browser that the process handle
  // does not follow (a Linux program started from Wine).
  if (const auto version = HttpRequest(L"127.0.0.1", port_, L"GET", L"/json/version")) {
    const Json parsed = Json::parse(*version, nullptr, false);
    const std::string url = parsed.is_object() ? parsed.value("webSocketDebuggerUrl", "") : "";
    const auto host = url.find("//");
    const auto slash = host == std::string::npos ? host : url.find('/', host + 2);
    if (slash != std::string::npos) {
      const std::string path = url.substr(slash);
      auto control = DevToolsSocket::Connect(L"127.0.0.1", port_,
                                             std::wstring(path.begin(), path.end()), nullptr);
      if (control) control->Call("Browser.close", Json::object(), 3000);
    }
  }
  // (Under Wine the handle of a Linux program may be none at all.)
  if (process_ && WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) {
    TerminateProcess(process_.get(), 0);
  }
  process_.reset();
  port_ = 0;
}

bool DevToolsBrowser::Start() {
  const bool started = Connect();
  if (!started) nextStartAttempt_ = GetTickCount64() + kStartRetryMs;
  return started;
}

bool DevToolsBrowser::Connect() {
  socket_.reset();
  std::wstring host = endpoint_.host;
  unsigned short port = endpoint_.port;
  if (!endpoint_.program.empty()) {
    if (port_) CloseStartedBrowser();
    auto launched = LaunchHeadless(endpoint_.program, endpoint_.profileFolder, endpoint_.extraArgs,
                                   viewWidth_, viewHeight_);
    if (!launched) return false;
    process_ = std::move(launched->process);
    host = L"127.0.0.1";
    port = port_ = launched->port;
  }
  const auto path = PageSocketPath(host, port);
  if (!path) return false;
  socket_ = DevToolsSocket::Connect(
      host, port, *path,
      [this](const std::string& method, Json& params) { OnEvent(method, params); });
  if (!socket_) return false;
  socket_->Call("Emulation.setDeviceMetricsOverride", {{"width", viewWidth_},
                                                       {"height", viewHeight_},
                                                       {"deviceScaleFactor", 1},
                                                       {"mobile", false}});
  if (screencasting_) StartScreencast(frameWindow_, frameMessage_);
  return true;
}

bool DevToolsBrowser::EnsureRunning() {
  const bool gone = !socket_ || socket_->Closed() ||
                    (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0);
  if (!gone) return true;
  if (GetTickCount64() < nextStartAttempt_) return false;
  return Start();
}

std::optional<Json> DevToolsBrowser::Evaluate(const std::string& expression) {
  if (!EnsureRunning()) return std::nullopt;
  auto answer =
      socket_->Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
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
  return socket_->Call("Page.navigate", {{"url", Utf8(url)}}).has_value();
}

bool DevToolsBrowser::Refresh() {
  if (!EnsureRunning()) return false;
  return socket_->Call("Page.reload", Json::object()).has_value();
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
  frameWindow_ = window;
  frameMessage_ = message;
  screencasting_ = true;
  if (!EnsureRunning()) return;
  socket_->Post("Page.startScreencast", {{"format", "jpeg"},
                                         {"quality", 85},
                                         {"maxWidth", viewWidth_},
                                         {"maxHeight", viewHeight_},
                                         {"everyNthFrame", 1}});
}

void DevToolsBrowser::StopScreencast() {
  screencasting_ = false;
  if (socket_ && !socket_->Closed()) socket_->Post("Page.stopScreencast", Json::object());
}

void DevToolsBrowser::OnEvent(const std::string& method, Json& params) {
  if (method != "Page.screencastFrame") return;
  const auto data = params.find("data");
  const auto session = params.find("sessionId");
  if (data == params.end() || !data->is_string() || session == params.end() ||
      !session->is_number_integer()) {
    return;
  }
  AcquireSRWLockExclusive(&frameLock_);
  const bool unread = frame_.has_value();
  const int dropped = frameSession_;
  frame_ = PageFrame{std::move(data->get_ref<std::string&>())};
  frameSession_ = session->get<int>();
  ReleaseSRWLockExclusive(&frameLock_);
  // The browser sends the next frame only after the last is acknowledged: a frame replaced
  // unread is acknowledged here, the others once the window takes them.
  if (unread) {
    if (socket_) socket_->Post("Page.screencastFrameAck", {{"sessionId", dropped}});
  } else {
    PostMessageW(frameWindow_, frameMessage_, 0, 0);
  }
}

std::optional<PageFrame> DevToolsBrowser::TakeFrame() {
  AcquireSRWLockExclusive(&frameLock_);
  std::optional<PageFrame> frame = std::exchange(frame_, std::nullopt);
  const int session = frameSession_;
  ReleaseSRWLockExclusive(&frameLock_);
  if (frame && socket_ && !socket_->Closed()) {
    socket_->Post("Page.screencastFrameAck", {{"sessionId", session}});
  }
  return frame;
}

void DevToolsBrowser::MouseEvent(const char* type, int x, int y, const char* button, int clickCount,
                                 int modifiers) {
  if (!socket_ || socket_->Closed()) return;
  socket_->Post("Input.dispatchMouseEvent", {{"type", type},
                                             {"x", x},
                                             {"y", y},
                                             {"button", button},
                                             {"clickCount", clickCount},
                                             {"modifiers", modifiers}});
}

void DevToolsBrowser::MouseWheel(int x, int y, int deltaY) {
  if (!socket_ || socket_->Closed()) return;
  socket_->Post("Input.dispatchMouseEvent",
                {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", deltaY}});
}

void DevToolsBrowser::KeyEvent(const char* type, int virtualKey, const std::string& utf8Text,
                               int modifiers) {
  if (!socket_ || socket_->Closed()) return;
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
  socket_->Post("Input.dispatchKeyEvent", std::move(params));
}

}  // namespace ssz
