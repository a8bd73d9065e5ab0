// The DevTools engine of the Browser seam: a Chromium-family browser, started headless by
// the assistant (or already running with remote debugging), driven over its DevTools
// protocol. It also carries the page's picture (screencast frames, decoded off the window's
// thread) and the seller's mouse and keys, so the page is seen and used inside the
// assistant's window. To the marketplace it is an ordinary browser: its own user agent
// without "Headless", navigator.webdriver false, Chinese as its language.
//
// A browser left running on the profile by an earlier run (the assistant crashed or was
// ended) is taken over when it answers, and ended when it does not, before a new one
// starts; a browser that answers no call for three calls in a row is ended and started
// again. A lost connection to a browser that still answers is made again to that browser:
// a new one would not have the seller's login (a session cookie).
//
// Threads: the Browser operations, Start() and the launch run on one thread (the order
// cycle's), which alone replaces the connection. The screencast, the frames and the input
// may be used from the window's thread at the same time: they never wait for the browser.
// What they send goes through an outbox that a thread of its own sends from, mouse moves
// merged while a send is pending.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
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
  // How long a call waits for the browser's answer; three calls in a row without one end a
  // started browser, which is started again.
  DWORD callTimeoutMs = 10000;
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

  // From any thread: what the operations' thread waits for and since how long ("the answer to
  // Runtime.evaluate for 12 s"); empty while it waits for nothing of the browser's. For the
  // diagnostic log when a step of the cycle does not come back.
  std::string Doing() const;

 private:
  // Notes what the operations' thread waits for while it lives (the one before it after).
  class Busy;
  bool EnsureRunning();
  bool Connect();
  void PresentAsOrdinaryBrowser(DevToolsSocket& socket);
  void ReplaceSocket(std::unique_ptr<DevToolsSocket> next);
  // Sends without waiting, from any thread, when connected.
  void PostCommand(const std::string& method, DevToolsSocket::Json params);
  // Queues for the sender (from any thread, never waiting for the browser); a mouse move
  // replaces one still queued.
  void Send(const std::string& method, DevToolsSocket::Json params, bool mouseMove = false);
  static DWORD WINAPI SenderMain(void* self);
  void SendUntilStopped();
  void StopSender();
  // A call of the operations' thread; counts the calls in a row that got no answer in time.
  std::optional<DevToolsSocket::Json> PageCall(const std::string& method,
                                               DevToolsSocket::Json params);
  DevToolsSocket::Json ScreencastParams() const;
  // Ends a browser of the profile that is not ours yet: taken over when its port answers
  // (then true, with port_ set), else ended.
  bool TakeOverLeftBrowser();
  void CloseStartedBrowser();
  // Ends the started browser at once, without asking it (it does not answer).
  void EndStartedBrowser();
  void OnEvent(DevToolsSocket& from, const std::string& method, DevToolsSocket::Json& params);
  std::optional<DevToolsSocket::Json> Evaluate(const std::string& expression);
  std::optional<Text> EvaluateText(const std::string& expression);

  const DevToolsEndpoint endpoint_;
  const int viewWidth_, viewHeight_;
  UniqueHandle stop_;  // set by Interrupt()
  std::atomic<bool> interrupted_{false};

  // The operations' thread only.
  UniqueHandle process_, job_;
  unsigned short port_ = 0;  // of the browser started (or taken over) here
  ULONGLONG nextStartAttempt_ = 0;
  bool connectedOnce_ = false;
  int unanswered_ = 0;  // calls in a row without an answer in time

  // What the operations' thread waits for, since when.
  mutable SRWLOCK doingLock_ = SRWLOCK_INIT;
  std::string doing_;
  ULONGLONG doingSince_ = 0;

  // Replaced by the operations' thread under an exclusive lock; the sender posts through it
  // under a shared one. `connecting_` is a connection being set up, for Interrupt().
  mutable SRWLOCK socketLock_ = SRWLOCK_INIT;
  std::unique_ptr<DevToolsSocket> socket_;
  DevToolsSocket* connecting_ = nullptr;

  // The outbox of the window's input and the frames' acknowledgements, and its sender.
  struct Outgoing {
    std::string method;
    DevToolsSocket::Json params;
    bool mouseMove;
  };
  SRWLOCK outboxLock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE outboxChanged_ = CONDITION_VARIABLE_INIT;
  std::deque<Outgoing> outbox_;
  bool senderStopping_ = false, outboxFullTold_ = false;
  UniqueHandle sender_;

  // The screencast's receiver and the latest unread frame, shared with the reader thread.
  SRWLOCK frameLock_ = SRWLOCK_INIT;
  HWND frameWindow_ = nullptr;
  UINT frameMessage_ = 0;
  bool screencasting_ = false;
  std::unique_ptr<PagePicture> frame_;
  int frameSession_ = 0;
};

}  // namespace ssz
