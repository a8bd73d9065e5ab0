// What the DevTools engine's operations' thread waits for of the browser, and since when:
// read from any thread for the diagnostic log when a step of the cycle does not come back.
#pragma once

#include <windows.h>

#include <string>

namespace ssz {

class BrowserWaits {
 public:
  // "the answer to Runtime.evaluate for 12 s"; empty while nothing of the browser's is awaited.
  std::string Doing() const;

  // Notes what the operations' thread waits for while it lives (the one before it after).
  class Scope {
   public:
    Scope(BrowserWaits& waits, std::string what);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    BrowserWaits& waits_;
    std::string before_;
    ULONGLONG beforeSince_;
  };

 private:
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  std::string doing_;
  ULONGLONG since_ = 0;
};

}  // namespace ssz
