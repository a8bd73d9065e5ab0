// PhoneOutbox: texts for the phone that wait, in order, until the relay conversation takes
// them (it may be closed, or its input box gone or busy, for a while). Forwards that wait
// together go out as one text.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "base/text.h"
#include "chatclient/chat_client.h"

namespace ssz {

class PhoneOutbox {
 public:
  // Beyond this many waiting texts the oldest is dropped, so that a relay conversation that
  // never comes back cannot make the loop grow without end.
  static constexpr size_t kMaxWaiting = 1000;
  // Forwards are joined into one text while it stays within this many characters: about
  // what a phone shows on one screen (some fifteen lines of a phone's width), so that the
  // seller reads a joined text at a glance and its last forward is not below the fold; a
  // text of a few hundred characters also reaches a phone that gets the relay's texts as
  // text messages in few parts. Ten or more forwards of buyers fit in it.
  static constexpr size_t kJoinedBound = 300;

  // `text` is complete, RouteTag included; `about`: the buyer conversation it names, if any.
  void Add(Text text, WindowHandle about = 0);
  // A forward whose last `tagLength` characters are its RouteTag: it may go out in one text
  // with the forwards waiting beside it.
  void AddForward(Text text, size_t tagLength, WindowHandle about);
  // Whether a waiting text names the conversation (its number must not pass to another).
  bool Names(WindowHandle window) const;
  // The next text to type; none when nothing waits or a text is being typed. It is the
  // oldest waiting text, and when that is a forward, the forwards waiting right behind it
  // under the same RouteTag join it, one a line (each as composed), under that one RouteTag,
  // while the whole stays within kJoinedBound characters. Its texts count as being typed
  // until Typed.
  std::optional<Text> TakeNext();
  // The text of TakeNext is over: `sent`, its texts leave; otherwise they wait again.
  void Typed(bool sent);
  bool typing() const { return typing_ > 0; }

  bool empty() const { return waiting_.empty(); }
  size_t size() const { return waiting_.size(); }
  size_t characters() const { return characters_; }
  // Texts dropped because too many waited.
  size_t dropped() const { return dropped_; }

 private:
  struct Waiting {
    Text text;
    WindowHandle about;
    size_t tagLength;  // of a forward that may join others; 0 for a text that goes alone
  };
  void Push(Waiting waiting);

  std::deque<Waiting> waiting_;
  size_t typing_ = 0;  // the first texts, handed out by TakeNext
  size_t characters_ = 0;
  size_t dropped_ = 0;
};

}  // namespace ssz
