// ReplyChecks: the phone's replies typed into buyer conversations, each waiting to be seen
// in its conversation's history as a line of the seller's account. A reply not seen within
// a few passes (input box gone or hung, window closed) is handed back once, so that the
// phone can be told that it did not arrive. The texts typed for the phone into the relay
// conversation are checked the same way, with patience for a history that is late: one
// counts as missing only in passes whose read shows a later line of the seller's account.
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
  int typedSecond = 0;     // second of the day at which it was typed
  bool again = false;      // typed a second time, after it was missed once
  bool overtaken = false;  // a read showed a later line of the seller's account, not it
  int patience = 0;        // passes it may wait for a read that can tell
};

class ReplyChecks {
 public:
  // Ends of passes a reply may take to show (the conversation is read once in each).
  static constexpr int kPasses = 3;
  // Ends of passes after which a text that no read could tell about is forgotten.
  static constexpr int kPatience = 100;

  // `untilOvertaken`: a pass counts against a text only when its conversation's read showed
  // a line of the seller's account written after the text, and not the text.
  explicit ReplyChecks(bool untilOvertaken = false) : untilOvertaken_(untilOvertaken) {}

  // A reply was typed (`sent`: SendText reported it sent; one that reached no box is
  // reported at the end of this pass). `again`: it is typed a second time.
  void Expect(WindowHandle window, Text windowId, TextView text, bool sent, const LocalTime& at,
              bool again = false);
  // A read of `window`: replies that `tail` shows as lines of `seller` are done.
  void Confirm(WindowHandle window, TextView tail, TextView seller, const LocalTime& now);
  // Whether a reply typed into `window` waits to be seen there (neither seen nor overdue).
  bool Awaits(WindowHandle window) const;
  // The end of a pass: the replies whose time ran out, each returned once and forgotten.
  std::vector<TypedReply> TakeOverdue(const LocalTime& now);

  size_t size() const { return waiting_.size(); }
  size_t characters() const;

 private:
  bool untilOvertaken_;
  std::vector<TypedReply> waiting_;
  // Seller lines that already confirmed a reply (window, header key and text -> minute
  // seen), so that one line never confirms two equal replies.
  std::map<std::pair<WindowHandle, Text>, int64_t> used_;
};

// A reply's text as the history shows it: line breaks removed (a scan joins the lines).
Text AsShownInHistory(TextView text);

}  // namespace ssz
