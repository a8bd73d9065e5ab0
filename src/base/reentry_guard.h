// Keeps a handler from running nested inside itself: under Wine a timer's handler can be
// delivered again inside a message pump that the handler itself runs (WaitMs).
#pragma once

namespace ssz {

class ReentryGuard {
 public:
  explicit ReentryGuard(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~ReentryGuard() {
    if (entered_) busy_ = false;
  }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;
  // False when the handler is already running further up the stack: return at once.
  bool entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

}  // namespace ssz
