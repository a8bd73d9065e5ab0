// An owned WinHTTP handle (session, connection, request or WebSocket), closed once.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

#include <utility>

namespace ssz {

class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET h) : h_(h) {}
  InternetHandle(InternetHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  InternetHandle& operator=(InternetHandle&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  ~InternetHandle() { reset(); }
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  // Gives up ownership: the handle is closed by whoever takes it.
  HINTERNET release() { return std::exchange(h_, nullptr); }
  void reset(HINTERNET h = nullptr) {
    if (h_) WinHttpCloseHandle(h_);
    h_ = h;
  }

 private:
  HINTERNET h_ = nullptr;
};

}  // namespace ssz
