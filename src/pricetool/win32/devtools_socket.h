// One WebSocket connection to a DevTools target (a page), over WinHTTP. Commands are sent
// from the caller's thread and answered through a reader thread, which also hands the
// target's events (screencast frames) to a callback.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/win32/scoped.h"
#include "pricetool/win32/internet_handle.h"

namespace ssz {

class DevToolsSocket {
 public:
  using Json = nlohmann::json;
  // Runs on the reader thread: an event's method and parameters.
  using EventHandler = std::function<void(const std::string& method, Json& params)>;

  // Opens ws://`host`:`port``path`; none when the upgrade fails.
  static std::unique_ptr<DevToolsSocket> Connect(const std::wstring& host, unsigned short port,
                                                 const std::wstring& path, EventHandler onEvent);
  ~DevToolsSocket();
  DevToolsSocket(const DevToolsSocket&) = delete;
  DevToolsSocket& operator=(const DevToolsSocket&) = delete;

  // Sends the command and waits up to `timeoutMs` for its result; none when the target
  // answers with an error, the time runs out or the connection is gone.
  std::optional<Json> Call(const std::string& method, Json params, DWORD timeoutMs = 10000);
  // Sends the command without waiting for its answer.
  bool Post(const std::string& method, Json params);
  // The connection has ended (the browser closed it or went away).
  bool Closed() const;

 private:
  DevToolsSocket(InternetHandle session, InternetHandle connection, InternetHandle socket,
                 EventHandler onEvent);
  static DWORD WINAPI ReaderMain(void* self);
  void ReadUntilClosed();
  void Dispatch(const std::string& message);
  std::optional<int64_t> Send(const std::string& method, Json params, bool wantAnswer);

  InternetHandle session_, connection_, socket_;
  EventHandler onEvent_;
  UniqueHandle reader_;
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE answered_ = CONDITION_VARIABLE_INIT;
  SRWLOCK sendLock_ = SRWLOCK_INIT;
  int64_t nextId_ = 1;
  bool closed_ = false;
  // Ids of commands waiting for their answer; an answer arrives as its result, or as
  // nothing (null) for an error.
  std::map<int64_t, std::optional<Json>> waiting_;
};

}  // namespace ssz
