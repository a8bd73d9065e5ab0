// The DevTools engine of the Browser seam: a Chromium-family browser, started headless by
// the assistant (or already running with remote debugging), driven over its DevTools
// protocol. It also carries the page's picture (screencast frames, decoded off the window's
// thread) and the seller's mouse and keys, so the page is seen and used inside the
// assistant's window. To the marketplace it is an ordinary browser: its own user agent
// without "Headless", navigator.webdriver false, Chinese as its language.
//
// This class is the one way in for the window and the cycle; its rooms are the browser's
// life (devtools_browser_life), the command channel (devtools_channel), the picture
// (devtools_screencast), the input (devtools_input), the presentation
// (devtools_presentation) and the login kept for a new browser (devtools_kept_login).
//
// A browser left running on the profile by an earlier run (the assistant crashed or was
// ended) is taken over when it answers, and ended when it does not, before a new one
// starts; a browser that answers no call for three calls in a row is ended and started
// again. A lost connection to a browser that still answers is made again to that browser:
// a new one would not have the seller's login (a session cookie); a new one that replaces
// a browser that stopped answering gets the login kept from it (devtools_kept_login).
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
#include "pricetool/win32/devtools_browser_life.h"
#include "pricetool/win32/devtools_channel.h"
#include "pricetool/win32/devtools_kept_login.h"
#include "pricetool/win32/devtools_screencast.h"
#include "pricetool/win32/devtools_waits.h"
#include "pricetool/win32/page_picture.h"

namespace ssz {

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
  // From any thread: ends the waits for the browser at once (a launch, a connection being
  // made, a call) and starts it no more; for the program's end, when the browser may hang.
  // Closing the browser afterwards (the destructor) takes a few seconds at most.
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
  // In one call into the page.
  bool FillFirstInput(TextView marker, const std::optional<Text>& value) override;
  bool SubmitForm(TextView name) override;
  // Keeps the browser's cookies (in memory) for a browser started in its place later.
  void KeepLogin() override;

  // The page's picture: while on, each new frame is announced by posting `message` to
  // `window`; TakeFrame() then hands over the latest one, decoded (older unread ones are
  // dropped). These and the input below never wait for the browser.
  void StartScreencast(HWND window, UINT message) { screencast_.Start(window, message); }
  void StopScreencast() { screencast_.Stop(); }
  std::unique_ptr<PagePicture> TakeFrame() { return screencast_.TakeFrame(); }

  // The seller's input, in page pixels. `type` is the protocol's event type
  // ("mousePressed", "mouseReleased", "mouseMoved"; "rawKeyDown", "keyUp", "char").
  void MouseEvent(const char* type, int x, int y, const char* button, int clickCount,
                  int modifiers);
  void MouseWheel(int x, int y, int deltaY);
  void KeyEvent(const char* type, int virtualKey, const std::string& utf8Text, int modifiers);

  // From any thread: what the operations' thread waits for and since how long ("the answer to
  // Runtime.evaluate for 12 s"); empty while it waits for nothing of the browser's. For the
  // diagnostic log when a step of the cycle does not come back.
  std::string Doing() const { return waits_.Doing(); }

 private:
  using Json = DevToolsSocket::Json;
  bool EnsureRunning();
  bool Connect();
  // A call of the operations' thread; counts the calls in a row that got no answer in time.
  std::optional<Json> PageCall(const std::string& method, Json params);
  std::optional<Json> Evaluate(const std::string& expression);
  std::optional<Text> EvaluateText(const std::string& expression);
  // Gives the login kept to a browser just started, before its first navigation.
  void RestoreLogin(DevToolsSocket& socket);

  const DevToolsEndpoint endpoint_;
  const int viewWidth_, viewHeight_;
  UniqueHandle stop_;  // set by Interrupt()
  std::atomic<bool> interrupted_{false};
  BrowserWaits waits_;
  DevToolsChannel channel_;
  DevToolsScreencast screencast_;

  // The operations' thread only.
  BrowserLife life_;
  ULONGLONG nextStartAttempt_ = 0;
  bool connectedOnce_ = false;
  int unanswered_ = 0;  // calls in a row without an answer in time
  KeptLogin keptLogin_;
};

}  // namespace ssz
