#include "pricetool/win32/loopback_http.h"

#include <memory>

#include "pricetool/win32/internet_handle.h"

namespace ssz {
namespace {

// WinHTTP's time-out of resolving (the others are the caller's); the answer read in pieces.
constexpr int kResolveMs = 3000;
constexpr DWORD kHttpOk = 200;
constexpr size_t kReadPieceBytes = 8192;

}  // namespace

namespace {

std::optional<std::string> RequestNow(const std::wstring& host, unsigned short port,
                                      const wchar_t* verb, const std::wstring& path, int answerMs) {
  InternetHandle session(WinHttpOpen(L"ssz", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::nullopt;
  WinHttpSetTimeouts(session.get(), kResolveMs, answerMs, answerMs, answerMs);
  InternetHandle connection(WinHttpConnect(session.get(), host.c_str(), port, 0));
  if (!connection) return std::nullopt;
  InternetHandle request(WinHttpOpenRequest(connection.get(), verb, path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request) return std::nullopt;
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return std::nullopt;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
      status != kHttpOk) {
    return std::nullopt;
  }
  std::string body;
  char buffer[kReadPieceBytes];
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), buffer, sizeof(buffer), &read)) return std::nullopt;
    if (read == 0) break;
    body.append(buffer, read);
  }
  return body;
}

// What the request's thread and its caller share; freed when the last of them lets go.
struct PendingRequest {
  std::wstring host, path;
  const wchar_t* verb;
  unsigned short port;
  int answerMs;
  std::optional<std::string> answer;
};

}  // namespace

std::optional<std::string> HttpRequest(const std::wstring& host, unsigned short port,
                                       const wchar_t* verb, const std::wstring& path,
                                       int answerMs) {
  // WinHTTP's time-outs do not end every wait (under Wine a browser that accepts the
  // connection but is stopped keeps the answer waiting for ever): the request runs on a
  // thread of its own, and a request not done in time is left to end by itself.
  auto pending =
      std::make_shared<PendingRequest>(PendingRequest{host, path, verb, port, answerMs, {}});
  auto* start = new std::shared_ptr<PendingRequest>(pending);
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        const std::unique_ptr<std::shared_ptr<PendingRequest>> own(
            static_cast<std::shared_ptr<PendingRequest>*>(p));
        PendingRequest& r = **own;
        r.answer = RequestNow(r.host, r.port, r.verb, r.path, r.answerMs);
        return 0;
      },
      start, 0, nullptr);
  if (!thread) {
    delete start;
    return RequestNow(host, port, verb, path, answerMs);
  }
  const bool done = WaitForSingleObject(thread, 2 * static_cast<DWORD>(answerMs)) == WAIT_OBJECT_0;
  CloseHandle(thread);
  if (!done) return std::nullopt;
  return std::move(pending->answer);
}

}  // namespace ssz
