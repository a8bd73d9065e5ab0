// The DevTools engine of the Browser seam: a Chromium-family browser, started headless by
// the assistant (or already running with remote debugging), driven over its DevTools
// protocol. It also carries the page's picture (screencast frames, decoded off the window's
// thread) and the seller's mouse and keys, so the page is seen and used inside the
// assistant's window. To the marketplace it is an ordinary browser: its own user agent
// without "Headless", navigator.webdriver false, Chinese as its language.
//
// Threads: the Browser operations, Start() and the launch run on one thread (the order
// cycle's), which alone replaces the connection. The screencast, the frames and the input
// may be used from the window's thread at the same time: they never wait for the browser.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "base/win32/scoped.h"
#include "pricetool/browser.h"
#include "pricetool/win32/devtools_socket.h"
#include "pricetool/win32/page_picture.h"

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

class DevToolsBrowser : public Browser {
 public:
  DevToolsBrowser(DevToolsEndpoint endpoint, int viewWidth, int viewHeight);
  ~DevToolsBrowser() override;
  DevToolsBrowser(const DevToolsBrowser&) = delete;
  DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

  // Starts (or attaches to) the browser and opens its page; false when it is not reachable.
  // Every operation below does this again when the browser has gone away since (not more
  // often than every 10 s).
  bool Start();
  // From any thread: ends the waits for the browser at once (a launch, a call) and starts it
  // no more; for the program's end, when the browser may hang.
  void Interrupt();

  bool Navigate(TextView url) override;
  bool Refresh() override;
  std::optional<Text> LocationUrl() override;
  std::optional<Text> BodyInnerHtml() override;
  std::optional<Text> BodyOuterHtml() override;
  std::optional<Text> BodyOuterText() override;
  bool LoadFailed() override;
  std::optional<size_t> ElementCount() override;
  std::optional<Text> ElementTagName(size_t index) override;
  std::optional<Text> ElementOuterHtml(size_t index) override;
  bool SetElementValue(size_t index, TextView value) override;
  bool SubmitForm(TextView name) override;

  // The page's picture: while on, each new frame is announced by posting `message` to
  // `window`; TakeFrame() then hands over the latest one, decoded (older unread ones are
  // dropped). These and the input below never wait for the browser.
  void StartScreencast(HWND window, UINT message);
  void StopScreencast();
  std::unique_ptr<PagePicture> TakeFrame();

  // The seller's input, in page pixels. `type` is the protocol's event type
  // ("mousePressed", "mouseReleased", "mouseMoved"; "rawKeyDown", "keyUp", "char").
  void MouseEvent(const char* type, int x, int y, const char* button, int clickCount,
                  int modifiers);
  void MouseWheel(int x, int y, int deltaY);
  void KeyEvent(const char* type, int virtualKey, const std::string& utf8Text, int modifiers);

 private:
  bool EnsureRunning();
  bool Connect();
  void PresentAsOrdinaryBrowser(DevToolsSocket& socket);
  void ReplaceSocket(std::unique_ptr<DevToolsSocket> next);
  // Sends without waiting, from any thread, when connected.
  void PostCommand(const std::string& method, DevToolsSocket::Json params);
  DevToolsSocket::Json ScreencastParams() const;
  void CloseStartedBrowser();
  void OnEvent(DevToolsSocket& from, const std::string& method, DevToolsSocket::Json& params);
  std::optional<DevToolsSocket::Json> Evaluate(const std::string& expression);
  std::optional<Text> EvaluateText(const std::string& expression);

  const DevToolsEndpoint endpoint_;
  const int viewWidth_, viewHeight_;
  UniqueHandle stop_;  // set by Interrupt()
  std::atomic<bool> interrupted_{false};

  // The operations' thread only.
  UniqueHandle process_;
  unsigned short port_ = 0;  // of the browser started here
  ULONGLONG nextStartAttempt_ = 0;
  bool connectedOnce_ = false;

  // Replaced by the operations' thread under an exclusive lock; the window's thread posts
  // through it under a shared one.
  mutable SRWLOCK socketLock_ = SRWLOCK_INIT;
  std::unique_ptr<DevToolsSocket> socket_;

  // The screencast's receiver and the latest unread frame, shared with the reader thread.
  SRWLOCK frameLock_ = SRWLOCK_INIT;
  HWND frameWindow_ = nullptr;
  UINT frameMessage_ = 0;
  bool screencasting_ = false;
  std::unique_ptr<PagePicture> frame_;
  int frameSession_ = 0;
};

}  // namespace ssz
