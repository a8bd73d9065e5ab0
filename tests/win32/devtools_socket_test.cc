// The WebSocket connection to a browser's page, against a server of this test that answers the
// opening handshake and then stays silent, as a browser does between the order cycle's passes.
#include "pricetool/win32/devtools_socket.h"

#include <bcrypt.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ssz {
namespace {

// The handshake's answer to `key`: base64 of the SHA-1 of the key and the protocol's GUID.
std::string AcceptKey(const std::string& key) {
  const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[20] = {};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, 0) != 0) return "";
  BCRYPT_HASH_HANDLE hash = nullptr;
  const bool hashed = BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0 &&
                      BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())),
                                     static_cast<ULONG>(text.size()), 0) == 0 &&
                      BCryptFinishHash(hash, digest, sizeof(digest), 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!hashed) return "";
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < sizeof(digest); i += 3) {
    const unsigned n = digest[i] << 16 | (i + 1 < sizeof(digest) ? digest[i + 1] << 8 : 0) |
                       (i + 2 < sizeof(digest) ? digest[i + 2] : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < sizeof(digest) ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < sizeof(digest) ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// A WebSocket server on 127.0.0.1 for one connection: it answers the opening handshake and
// then sends nothing but the answer to the closing frame. Its port is this test's alone, so every
// connection to it is the one the socket under test made.
class SilentWebSocketServer {
 public:
  SilentWebSocketServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { AnswerHandshake(); });
  }
  ~SilentWebSocketServer() {
    closesocket(listener_);  // ends an accept still waiting
    if (thread_.joinable()) thread_.join();
    if (accepted_ != INVALID_SOCKET) closesocket(accepted_);
    WSACleanup();
  }
  SilentWebSocketServer(const SilentWebSocketServer&) = delete;
  SilentWebSocketServer& operator=(const SilentWebSocketServer&) = delete;

  unsigned short port() const { return port_; }

 private:
  void AnswerHandshake() {
    accepted_ = accept(listener_, nullptr, nullptr);
    if (accepted_ == INVALID_SOCKET) return;
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int n = recv(accepted_, buffer, sizeof(buffer), 0);
      if (n <= 0) return;
      request.append(buffer, n);
    }
    constexpr char kKeyHeader[] = "Sec-WebSocket-Key: ";
    const size_t at = request.find(kKeyHeader);
    if (at == std::string::npos) return;
    const size_t from = at + sizeof(kKeyHeader) - 1;
    const std::string key = request.substr(from, request.find("\r\n", from) - from);
    const std::string answer =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        AcceptKey(key) + "\r\n\r\n";
    send(accepted_, answer.data(), static_cast<int>(answer.size()), 0);
    // The client's frames are read until its closing one (opcode 8), which is answered.
    constexpr char kClose[] = {'\x88', '\x00'};
    for (int n; (n = recv(accepted_, buffer, sizeof(buffer), 0)) > 0;) {
      if ((buffer[0] & 0x0F) == 8) {
        send(accepted_, kClose, sizeof(kClose), 0);
        return;
      }
    }
  }

  SOCKET listener_ = INVALID_SOCKET, accepted_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::thread thread_;
};

// The receive time limits (ms, 0: none) of this process's connections to `port` on
// 127.0.0.1. WinHTTP's connections are ordinary sockets of the process, and a socket is a
// small multiple of 4.
std::vector<DWORD> ReceiveLimitsOfConnectionsTo(unsigned short port) {
  std::vector<DWORD> limits;
  for (UINT_PTR handle = 4; handle < 0x10000; handle += 4) {
    const SOCKET candidate = static_cast<SOCKET>(handle);
    sockaddr_in peer = {};
    int size = sizeof(peer);
    if (getpeername(candidate, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        peer.sin_family != AF_INET || ntohs(peer.sin_port) != port) {
      continue;
    }
    DWORD limit = 0;
    int limitSize = sizeof(limit);
    if (getsockopt(candidate, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&limit),
                   &limitSize) == 0) {
      limits.push_back(limit);
    }
  }
  return limits;
}

// The reader waits for the browser for as long as the connection lives. A time limit on its
// receive is worse than useless: Wine's WebSocket answers each time-out (30 s of silence, as
// between the order cycle's passes) with a keep-alive frame sent from the reader's thread,
// unguarded against a command sent at that moment, and the two mixed in one buffer keep the
// command's send looping for ever.
TEST(DevToolsSocketTest, TheConnectionWaitsForTheBrowserWithoutATimeLimit) {
  SilentWebSocketServer server;
  ASSERT_NE(server.port(), 0) << "the test's server could not listen";
  const auto socket =
      DevToolsSocket::Connect(L"127.0.0.1", server.port(), L"/devtools/page/silent", nullptr);
  ASSERT_TRUE(socket);
  const std::vector<DWORD> limits = ReceiveLimitsOfConnectionsTo(server.port());
  ASSERT_EQ(limits.size(), 1u) << "the socket's connection to the server was not found once";
  EXPECT_EQ(limits[0], 0u) << "the reader's receive ends after " << limits[0] << " ms";
  EXPECT_FALSE(socket->Closed());
}

}  // namespace
}  // namespace ssz
