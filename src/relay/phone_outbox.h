// PhoneOutbox: texts for the phone that wait, in order, until the relay conversation takes
// them (it may be closed, or its input box gone, for a while).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "base/text.h"
#include "chatclient/chat_client.h"

namespace ssz {

class PhoneOutbox {
 public:
  // Beyond this many waiting texts the oldest is dropped, so that a relay conversation that
  // never comes back cannot make the loop grow without end.
  static constexpr size_t kMaxWaiting = 1000;

  // `text` is complete, RouteTag included; `about`: the buyer conversation it names, if any.
  void Add(Text text, WindowHandle about = 0);
  // Whether a waiting text names the conversation (its number must not pass to another).
  bool Names(WindowHandle window) const;
  // Hands the waiting texts, oldest first, to `type` until it fails; true when none waits.
  bool Flush(const std::function<bool(const Text&)>& type);

  bool empty() const { return waiting_.empty(); }
  size_t size() const { return waiting_.size(); }
  size_t characters() const { return characters_; }
  // Texts dropped because too many waited.
  size_t dropped() const { return dropped_; }

 private:
  struct Waiting {
    Text text;
    WindowHandle about;
  };
  std::deque<Waiting> waiting_;
  size_t characters_ = 0;
  size_t dropped_ = 0;
};

}  // namespace ssz
