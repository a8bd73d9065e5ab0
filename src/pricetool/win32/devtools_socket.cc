#include "pricetool/win32/devtools_socket.h"

#include <utility>
#include <vector>

namespace ssz {

std::unique_ptr<DevToolsSocket> DevToolsSocket::Connect(const std::wstring& host,
                                                        unsigned short port,
                                                        const std::wstring& path,
                                                        EventHandler onEvent) {
  InternetHandle session(WinHttpOpen(L"ssz", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return nullptr;
  WinHttpSetTimeouts(session.get(), 3000, 3000, 5000, 5000);
  InternetHandle connection(WinHttpConnect(session.get(), host.c_str(), port, 0));
  if (!connection) return nullptr;
  InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request ||
      !WinHttpSetOption(request.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0) ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, nullptr, 0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return nullptr;
  }
  InternetHandle socket(WinHttpWebSocketCompleteUpgrade(request.get(), 0));
  if (!socket) return nullptr;
  // The reader waits for the browser's messages for as long as the connection lives.
  DWORD noTimeout = 0;
  WinHttpSetOption(socket.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &noTimeout, sizeof(noTimeout));
  std::unique_ptr<DevToolsSocket> self(new DevToolsSocket(std::move(session), std::move(connection),
                                                          std::move(socket), std::move(onEvent)));
  self->reader_.reset(CreateThread(nullptr, 0, &ReaderMain, self.get(), 0, nullptr));
  if (!self->reader_) return nullptr;
  return self;
}

DevToolsSocket::DevToolsSocket(InternetHandle session, InternetHandle connection,
                               InternetHandle socket, EventHandler onEvent)
    : session_(std::move(session)),
      connection_(std::move(connection)),
      socket_(std::move(socket)),
      onEvent_(std::move(onEvent)) {}

DevToolsSocket::~DevToolsSocket() {
  if (reader_) {
    // The browser answers our closing frame with its own, which ends the reader's receive.
    WinHttpWebSocketShutdown(socket_.get(), WINHTTP_WEB_SOCKET_SUCCESS_CLOSE_STATUS, nullptr, 0);
    if (WaitForSingleObject(reader_.get(), 3000) != WAIT_OBJECT_0) {
      socket_.reset();
      WaitForSingleObject(reader_.get(), 3000);
    }
  }
}

DWORD WINAPI DevToolsSocket::ReaderMain(void* self) {
  static_cast<DevToolsSocket*>(self)->ReadUntilClosed();
  return 0;
}

void DevToolsSocket::ReadUntilClosed() {
  std::string message;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD read = 0;
    WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
    const DWORD error = WinHttpWebSocketReceive(socket_.get(), buffer.data(),
                                                static_cast<DWORD>(buffer.size()), &read, &type);
    if (error != NO_ERROR || type == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) break;
    message.append(buffer.data(), read);
    if (type == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE ||
        type == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) {
      Dispatch(message);
      message.clear();
    }
  }
  AcquireSRWLockExclusive(&lock_);
  closed_ = true;
  ReleaseSRWLockExclusive(&lock_);
  WakeAllConditionVariable(&answered_);
}

void DevToolsSocket::Dispatch(const std::string& message) {
  Json parsed = Json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return;
  if (auto id = parsed.find("id"); id != parsed.end() && id->is_number_integer()) {
    AcquireSRWLockExclusive(&lock_);
    auto slot = waiting_.find(id->get<int64_t>());
    if (slot != waiting_.end()) {
      auto result = parsed.find("result");
      slot->second = result != parsed.end() ? std::move(*result) : Json();
    }
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&answered_);
    return;
  }
  auto method = parsed.find("method");
  if (method != parsed.end() && method->is_string() && onEvent_) {
    onEvent_(method->get<std::string>(), parsed["params"]);
  }
}

std::optional<int64_t> DevToolsSocket::Send(const std::string& method, Json params,
                                            bool wantAnswer) {
  AcquireSRWLockExclusive(&lock_);
  const int64_t id = nextId_++;
  const bool closed = closed_;
  if (wantAnswer && !closed) waiting_.emplace(id, std::nullopt);
  ReleaseSRWLockExclusive(&lock_);
  if (closed) return std::nullopt;
  Json command = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  std::string text = command.dump(-1, ' ', false, Json::error_handler_t::replace);
  // One sender at a time: WinHTTP allows one pending send beside the reader's receive.
  AcquireSRWLockExclusive(&sendLock_);
  const DWORD error =
      WinHttpWebSocketSend(socket_.get(), WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE, text.data(),
                           static_cast<DWORD>(text.size()));
  ReleaseSRWLockExclusive(&sendLock_);
  if (error != NO_ERROR) {
    AcquireSRWLockExclusive(&lock_);
    waiting_.erase(id);
    ReleaseSRWLockExclusive(&lock_);
    return std::nullopt;
  }
  return id;
}

std::optional<DevToolsSocket::Json> DevToolsSocket::Call(const std::string& method, Json params,
                                                         DWORD timeoutMs) {
  const auto id = Send(method, std::move(params), true);
  if (!id) return std::nullopt;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  std::optional<Json> answer;
  AcquireSRWLockExclusive(&lock_);
  for (;;) {
    auto slot = waiting_.find(*id);
    if (slot->second || closed_) {
      answer = std::move(slot->second);
      waiting_.erase(slot);
      break;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
      waiting_.erase(slot);
      break;
    }
    SleepConditionVariableSRW(&answered_, &lock_, static_cast<DWORD>(deadline - now), 0);
  }
  ReleaseSRWLockExclusive(&lock_);
  // An error answer is stored as null.
  if (answer && answer->is_null()) return std::nullopt;
  return answer;
}

bool DevToolsSocket::Post(const std::string& method, Json params) {
  return Send(method, std::move(params), false).has_value();
}

bool DevToolsSocket::Closed() const {
  AcquireSRWLockShared(&lock_);
  const bool closed = closed_;
  ReleaseSRWLockShared(&lock_);
  return closed;
}

}  // namespace ssz
