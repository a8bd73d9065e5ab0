// One WebSocket connection to a DevTools target (a page), over WinHTTP. Commands are sent
// from the caller's thread and answered through a reader thread, which also hands the
// target's events (screencast frames) to a callback. Frames go out one at a time, and only
// from senders: the reader waits without a time limit and sends nothing (WinHTTP under Wine
// does not guard a keep-alive frame of the reader's against a send).
//
// Everything the reader thread uses (the WinHTTP handles, the answers, the handler) has one
// owner, shared by the socket and the reader: it lives until both are done with it. Closing
// the socket ends the handler's calls first, then waits for the reader; a reader that a hung
// browser keeps waiting is left to end by itself with what it uses, never with freed memory.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ssz {

class DevToolsSocket {
 public:
  using Json = nlohmann::json;
  // Runs on the reader thread (COM initialised there): the socket that received the event,
  // its method and parameters. Never runs again once the socket's destructor has begun.
  using EventHandler =
      std::function<void(DevToolsSocket& from, const std::string& method, Json& params)>;

  // Opens ws://`host`:`port``path`; none when the upgrade fails.
  static std::unique_ptr<DevToolsSocket> Connect(const std::wstring& host, unsigned short port,
                                                 const std::wstring& path, EventHandler onEvent);
  ~DevToolsSocket();
  DevToolsSocket(const DevToolsSocket&) = delete;
  DevToolsSocket& operator=(const DevToolsSocket&) = delete;

  // Sends the command and waits up to `timeoutMs` for its result; none when the target
  // answers with an error, the time runs out (then *timedOut is set, when given) or the
  // connection is gone.
  std::optional<Json> Call(const std::string& method, Json params, DWORD timeoutMs = 10000,
                           bool* timedOut = nullptr);
  // Sends the command without waiting for its answer.
  bool Post(const std::string& method, Json params);
  // The connection has ended (the browser closed it or went away, or Abort()).
  bool Closed() const;
  // Ends every wait for an answer at once and refuses further commands (from any thread):
  // for a browser that hangs while the program wants to end.
  void Abort();

 private:
  struct Shared;
  explicit DevToolsSocket(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
};

}  // namespace ssz
