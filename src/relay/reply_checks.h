// ReplyChecks: the phone's replies typed into buyer conversations, each waiting to be seen
// in its conversation's history as a line of the seller's account. A reply not seen within
// a few passes (input box gone or hung, window closed) is handed back once, so that the
// phone can be told that it did not arrive.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/clock.h"
#include "base/text.h"
#include "chatclient/chat_client.h"

namespace ssz {

struct TypedReply {
  WindowHandle window = 0;
  Text windowId;  // the number the phone can tell it by; empty when its row is gone
  Text text;      // as typed
  int passesLeft = 0;
  int typedSecond = 0;  // second of the day at which it was typed
};

class ReplyChecks {
 public:
  // Ends of passes a reply may take to show (the conversation is read once in each).
  static constexpr int kPasses = 3;

  // A reply was typed (`sent`: SendText reported it sent; one that reached no box is
  // reported at the end of this pass).
  void Expect(WindowHandle window, Text windowId, TextView text, bool sent, const LocalTime& at);
  // A read of `window`: replies that `tail` shows as lines of `seller` are done.
  void Confirm(WindowHandle window, TextView tail, TextView seller, const LocalTime& now);
  // Whether a reply typed into `window` waits to be seen there (neither seen nor overdue).
  bool Awaits(WindowHandle window) const;
  // The end of a pass: the replies whose time ran out, each returned once and forgotten.
  std::vector<TypedReply> TakeOverdue(const LocalTime& now);

  size_t size() const { return waiting_.size(); }
  size_t characters() const;

 private:
  std::vector<TypedReply> waiting_;
  // Seller lines that already confirmed a reply (window, header key and text -> minute
  // seen), so that one line never confirms two equal replies.
  std::map<std::pair<WindowHandle, Text>, int64_t> used_;
};

// A reply's text as the history shows it: line breaks removed (a scan joins the lines).
Text AsShownInHistory(TextView text);

}  // namespace ssz
