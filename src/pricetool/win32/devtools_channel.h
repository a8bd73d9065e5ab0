// The DevTools engine's command channel: the connection to the browser's page, which only the
// operations' thread replaces and calls through, and the outbox of what the window gives
// (input, the frames' acknowledgements), which a thread of its own sends from, so that the
// window never waits for the browser. Mouse moves are merged while a send is pending.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "base/win32/scoped.h"
#include "pricetool/win32/devtools_socket.h"
#include "pricetool/win32/devtools_waits.h"

namespace ssz {

class DevToolsChannel {
 public:
  using Json = DevToolsSocket::Json;

  explicit DevToolsChannel(BrowserWaits& waits);
  ~DevToolsChannel() { Close(); }
  DevToolsChannel(const DevToolsChannel&) = delete;
  DevToolsChannel& operator=(const DevToolsChannel&) = delete;

  // The operations' thread: puts `next` (or nothing) in place of the connection; the old one
  // ends outside the lock, its reader joined.
  void Replace(std::unique_ptr<DevToolsSocket> next);
  // The operations' thread: a connection being set up, cut short by Abort() too (or none).
  void SetConnecting(DevToolsSocket* connecting);
  // From any thread: ends every wait on the connection and on one being set up.
  void Abort();
  // The operations' thread: whether there is a connection, and whether it still stands.
  bool Connected() const { return socket_ != nullptr; }
  bool Open() const { return socket_ && !socket_->Closed(); }
  // The operations' thread: a command and its answer (see DevToolsSocket::Call).
  std::optional<Json> Call(const std::string& method, Json params, DWORD timeoutMs, bool* timedOut);

  // The operations' thread: ends the connection, then the sender; nothing is sent after it.
  void Close();

  // From any thread: sends without waiting, when connected.
  void Post(const std::string& method, Json params);
  // From any thread, never waiting for the browser: queued for the sender; a mouse move
  // replaces one still queued.
  void Send(const std::string& method, Json params, bool mouseMove = false);

 private:
  static DWORD WINAPI SenderMain(void* self);
  void SendUntilStopped();
  void StopSender();

  BrowserWaits& waits_;

  // Replaced by the operations' thread under an exclusive lock; the sender posts through it
  // under a shared one.
  mutable SRWLOCK socketLock_ = SRWLOCK_INIT;
  std::unique_ptr<DevToolsSocket> socket_;
  DevToolsSocket* connecting_ = nullptr;

  struct Outgoing {
    std::string method;
    Json params;
    bool mouseMove;
  };
  SRWLOCK outboxLock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE outboxChanged_ = CONDITION_VARIABLE_INIT;
  std::deque<Outgoing> outbox_;
  bool senderStopping_ = false, outboxFullTold_ = false;
  UniqueHandle sender_;
};

}  // namespace ssz
