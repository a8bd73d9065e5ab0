// The DevTools engine of the Browser seam: a Chromium-family browser, started headless by
// the assistant (or already running with remote debugging), driven over its DevTools
// protocol. It also carries the page's picture (screencast frames) and the seller's mouse
// and keys, so the page is seen and used inside the assistant's window.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "base/win32/scoped.h"
#include "pricetool/browser.h"
#include "pricetool/win32/devtools_socket.h"

namespace ssz {

struct DevToolsEndpoint {
  // Either a program to start (with its profile folder and extra arguments)...
  std::wstring program;
  std::wstring profileFolder;
  std::wstring extraArgs;
  // ...or the host and port of a browser to attach to.
  std::wstring host;
  unsigned short port = 0;
};

// One screencast frame: the picture (JPEG) in base64, as sent by the browser.
struct PageFrame {
  std::string base64;
};

class DevToolsBrowser : public Browser {
 public:
  DevToolsBrowser(DevToolsEndpoint endpoint, int viewWidth, int viewHeight);
  ~DevToolsBrowser() override;

  // Starts (or attaches to) the browser and opens its page; false when it is not reachable.
  // Every operation below does this again when the browser has gone away since.
  bool Start();

  bool Navigate(TextView url) override;
  bool Refresh() override;
  std::optional<Text> LocationUrl() override;
  std::optional<Text> BodyInnerHtml() override;
  std::optional<Text> BodyOuterHtml() override;
  std::optional<Text> BodyOuterText() override;
  std::optional<size_t> ElementCount() override;
  std::optional<Text> ElementTagName(size_t index) override;
  std::optional<Text> ElementOuterHtml(size_t index) override;
  bool SetElementValue(size_t index, TextView value) override;
  bool SubmitForm(TextView name) override;

  // The page's picture: while on, each new frame is announced by posting `message` to
  // `window`; TakeFrame() then hands over the latest one (older unread ones are dropped).
  void StartScreencast(HWND window, UINT message);
  void StopScreencast();
  std::optional<PageFrame> TakeFrame();

  // The seller's input, in page pixels. `type` is the protocol's event type
  // ("mousePressed", "mouseReleased", "mouseMoved"; "rawKeyDown", "keyUp", "char").
  void MouseEvent(const char* type, int x, int y, const char* button, int clickCount,
                  int modifiers);
  void MouseWheel(int x, int y, int deltaY);
  void KeyEvent(const char* type, int virtualKey, const std::string& utf8Text, int modifiers);

 private:
  bool EnsureRunning();
  bool Connect();
  void CloseStartedBrowser();
  void OnEvent(const std::string& method, DevToolsSocket::Json& params);
  std::optional<DevToolsSocket::Json> Evaluate(const std::string& expression);
  std::optional<Text> EvaluateText(const std::string& expression);

  DevToolsEndpoint endpoint_;
  int viewWidth_, viewHeight_;
  UniqueHandle process_;
  unsigned short port_ = 0;  // of the browser started here
  std::unique_ptr<DevToolsSocket> socket_;
  ULONGLONG nextStartAttempt_ = 0;
  HWND frameWindow_ = nullptr;
  UINT frameMessage_ = 0;
  bool screencasting_ = false;
  // The latest unread frame, written by the socket's reader thread.
  SRWLOCK frameLock_ = SRWLOCK_INIT;
  std::optional<PageFrame> frame_;
  int frameSession_ = 0;
};

}  // namespace ssz
