#include "pricetool/win32/devtools_socket.h"

#include <map>
#include <utility>
#include <vector>

#include "base/diagnostic_log.h"
#include "base/win32/scoped.h"
#include "base/win32/system_error.h"
#include "pricetool/win32/internet_handle.h"

namespace ssz {
namespace {

// How long the browser has to answer our closing frame, and then how long the reader has to
// end once the socket is closed under it.
constexpr DWORD kCloseAnswerMs = 3000;
constexpr DWORD kReaderEndMs = 3000;
// The diagnostic log's cause for the connection's system calls.
constexpr char kCause[] = "pricetool:devtools-socket";
// A message is read in pieces of this size.
constexpr size_t kReadBufferBytes = 64 * 1024;
// WinHTTP's time-outs of the upgrade: resolve, connect, send, receive.
constexpr int kResolveMs = 3000, kConnectMs = 3000, kSendMs = 5000, kReceiveMs = 5000;
// A WinHTTP time-out of 0: none.
constexpr int kNoTimeLimit = 0;

}  // namespace

// What the socket and its reader thread share; freed when the last of them lets go.
struct DevToolsSocket::Shared {
  InternetHandle session, connection, socket;
  HINTERNET handle = nullptr;  // socket's handle, fixed while the reader runs
  UniqueHandle reader;

  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE answered = CONDITION_VARIABLE_INIT;
  int64_t nextId = 1;
  bool closed = false;
  // Ids of commands waiting for their answer; an answer arrives as its result, or as
  // nothing (null) for an error.
  std::map<int64_t, std::optional<Json>> waiting;

  // One sender at a time: WinHTTP allows one pending send beside the reader's receive.
  SRWLOCK sendLock = SRWLOCK_INIT;
  // Held while the handler runs; the handler is dropped under it.
  SRWLOCK eventLock = SRWLOCK_INIT;
  EventHandler onEvent;

  void ReadUntilClosed(DevToolsSocket& owner);
  void Dispatch(DevToolsSocket& owner, const std::string& message);
  std::optional<int64_t> Send(const std::string& method, Json params, bool wantAnswer);
  void MarkClosed() {
    AcquireSRWLockExclusive(&lock);
    closed = true;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&answered);
  }
};

std::unique_ptr<DevToolsSocket> DevToolsSocket::Connect(const std::wstring& host,
                                                        unsigned short port,
                                                        const std::wstring& path,
                                                        EventHandler onEvent) {
  auto shared = std::make_shared<Shared>();
  shared->session.reset(WinHttpOpen(L"ssz", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
  if (!shared->session) {
    LogLastError(kCause, "WinHttpOpen");
    return nullptr;
  }
  WinHttpSetTimeouts(shared->session.get(), kResolveMs, kConnectMs, kSendMs, kReceiveMs);
  shared->connection.reset(WinHttpConnect(shared->session.get(), host.c_str(), port, 0));
  if (!shared->connection) {
    LogLastError(kCause, "WinHttpConnect");
    return nullptr;
  }
  InternetHandle request(WinHttpOpenRequest(shared->connection.get(), L"GET", path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request) {
    LogLastError(kCause, "WinHttpOpenRequest");
    return nullptr;
  }
  if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0) ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, nullptr, 0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    LogLastError(kCause, "WinHttpSendRequest");
    return nullptr;
  }
  shared->socket.reset(WinHttpWebSocketCompleteUpgrade(request.get(), 0));
  if (!shared->socket) {
    LogLastError(kCause, "WinHttpWebSocketCompleteUpgrade");
    return nullptr;
  }
  shared->handle = shared->socket.get();
  // The reader waits for the browser's messages for as long as the connection lives, and
  // nothing goes out but what Send() sends under its lock. Wine's WebSocket would otherwise
  // end a receive after 30 s of silence and send a keep-alive frame from the reader's thread,
  // unguarded against a send of ours at that moment: the two frames mix in the socket's one
  // buffer, and the send can loop for ever (the order cycle waits between passes for 60 s,
  // two of those 30 s, and then sends). Wine takes that time limit from the request's
  // connection, which the socket shares; the socket's own option is what Windows reads.
  if (!WinHttpSetTimeouts(request.get(), kResolveMs, kConnectMs, kSendMs, kNoTimeLimit))
    LogLastError(kCause, "WinHttpSetTimeouts");
  DWORD noTimeLimit = kNoTimeLimit;
  WinHttpSetOption(shared->handle, WINHTTP_OPTION_RECEIVE_TIMEOUT, &noTimeLimit,
                   sizeof(noTimeLimit));
  shared->onEvent = std::move(onEvent);
  std::unique_ptr<DevToolsSocket> self(new DevToolsSocket(shared));
  // The reader's start: its own reference to what it uses, and the socket for the handler.
  using ReaderStart = std::pair<std::shared_ptr<Shared>, DevToolsSocket*>;
  auto* start = new ReaderStart(shared, self.get());
  shared->reader.reset(CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        const std::unique_ptr<ReaderStart> start(static_cast<ReaderStart*>(p));
        // Event handlers may decode pictures with the platform's imaging component.
        ComInit com;
        start->first->ReadUntilClosed(*start->second);
        return 0;
      },
      start, 0, nullptr));
  if (!shared->reader) {
    LogLastError(kCause, "CreateThread");
    delete start;
    return nullptr;
  }
  return self;
}

DevToolsSocket::DevToolsSocket(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

DevToolsSocket::~DevToolsSocket() {
  Shared& s = *shared_;
  // No handler call after this point (one running now ends first): it may use its owner,
  // which goes when this socket goes.
  AcquireSRWLockExclusive(&s.eventLock);
  s.onEvent = nullptr;
  ReleaseSRWLockExclusive(&s.eventLock);
  s.MarkClosed();
  // The browser answers our closing frame with its own, which ends the reader's receive. A
  // browser that does not (hung, stopped) has its socket closed under the receive, which
  // then fails; a reader still waiting after that keeps its share of what it uses.
  // The closing frame is a send too: one sender at a time.
  AcquireSRWLockExclusive(&s.sendLock);
  WinHttpWebSocketShutdown(s.handle, WINHTTP_WEB_SOCKET_SUCCESS_CLOSE_STATUS, nullptr, 0);
  ReleaseSRWLockExclusive(&s.sendLock);
  if (WaitForSingleObject(s.reader.get(), kCloseAnswerMs) == WAIT_OBJECT_0) return;
  AcquireSRWLockExclusive(&s.sendLock);
  WinHttpCloseHandle(s.socket.release());  // the reader's receive fails
  ReleaseSRWLockExclusive(&s.sendLock);
  if (WaitForSingleObject(s.reader.get(), kReaderEndMs) != WAIT_OBJECT_0) {
    Diagnostics().Failure("pricetool:devtools-reader-hung",
                          "the browser's connection did not end when closed; left to end");
  }
}

void DevToolsSocket::Shared::ReadUntilClosed(DevToolsSocket& owner) {
  std::string message;
  std::vector<char> buffer(kReadBufferBytes);
  for (;;) {
    DWORD read = 0;
    WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
    const DWORD error = WinHttpWebSocketReceive(handle, buffer.data(),
                                                static_cast<DWORD>(buffer.size()), &read, &type);
    if (error != NO_ERROR || type == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) break;
    message.append(buffer.data(), read);
    if (type == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE ||
        type == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) {
      Dispatch(owner, message);
      message.clear();
    }
  }
  MarkClosed();
}

void DevToolsSocket::Shared::Dispatch(DevToolsSocket& owner, const std::string& message) {
  Json parsed = Json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return;
  if (auto id = parsed.find("id"); id != parsed.end() && id->is_number_integer()) {
    AcquireSRWLockExclusive(&lock);
    auto slot = waiting.find(id->get<int64_t>());
    if (slot != waiting.end()) {
      auto result = parsed.find("result");
      slot->second = result != parsed.end() ? std::move(*result) : Json();
    }
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&answered);
    return;
  }
  auto method = parsed.find("method");
  if (method == parsed.end() || !method->is_string()) return;
  AcquireSRWLockShared(&eventLock);
  if (onEvent) onEvent(owner, method->get<std::string>(), parsed["params"]);
  ReleaseSRWLockShared(&eventLock);
}

std::optional<int64_t> DevToolsSocket::Shared::Send(const std::string& method, Json params,
                                                    bool wantAnswer) {
  AcquireSRWLockExclusive(&lock);
  const int64_t id = nextId++;
  const bool wasClosed = closed;
  if (wantAnswer && !wasClosed) waiting.emplace(id, std::nullopt);
  ReleaseSRWLockExclusive(&lock);
  if (wasClosed) return std::nullopt;
  Json command = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  std::string text = command.dump(-1, ' ', false, Json::error_handler_t::replace);
  AcquireSRWLockExclusive(&sendLock);
  const DWORD error =
      socket ? WinHttpWebSocketSend(socket.get(), WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                                    text.data(), static_cast<DWORD>(text.size()))
             : ERROR_INVALID_HANDLE;
  ReleaseSRWLockExclusive(&sendLock);
  if (error != NO_ERROR) {
    AcquireSRWLockExclusive(&lock);
    waiting.erase(id);
    ReleaseSRWLockExclusive(&lock);
    return std::nullopt;
  }
  return id;
}

std::optional<DevToolsSocket::Json> DevToolsSocket::Call(const std::string& method, Json params,
                                                         DWORD timeoutMs, bool* timedOut) {
  Shared& s = *shared_;
  if (timedOut) *timedOut = false;
  const auto id = s.Send(method, std::move(params), true);
  if (!id) return std::nullopt;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  std::optional<Json> answer;
  AcquireSRWLockExclusive(&s.lock);
  for (;;) {
    auto slot = s.waiting.find(*id);
    if (slot->second || s.closed) {
      answer = std::move(slot->second);
      s.waiting.erase(slot);
      break;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
      s.waiting.erase(slot);
      if (timedOut) *timedOut = true;
      break;
    }
    SleepConditionVariableSRW(&s.answered, &s.lock, static_cast<DWORD>(deadline - now), 0);
  }
  ReleaseSRWLockExclusive(&s.lock);
  // An error answer is stored as null.
  if (answer && answer->is_null()) return std::nullopt;
  return answer;
}

bool DevToolsSocket::Post(const std::string& method, Json params) {
  return shared_->Send(method, std::move(params), false).has_value();
}

bool DevToolsSocket::Closed() const {
  AcquireSRWLockShared(&shared_->lock);
  const bool closed = shared_->closed;
  ReleaseSRWLockShared(&shared_->lock);
  return closed;
}

void DevToolsSocket::Abort() { shared_->MarkClosed(); }

}  // namespace ssz
