// RelayLoop: one run of the relay loop, pass by pass (startsend drives it to its end).
#pragma once

#include <cstddef>
#include <optional>

#include "relay/frame_title.h"
#include "relay/loop_state.h"
#include "relay/mailbox_keys.h"
#include "relay/pass_findings.h"

namespace ssz {

class RelayLoop {
 public:
  // The start: the StatusLog gets its start line, all state its start value, TimeoutMinutes
  // and the RouteTag are taken from the editors as they stand.
  explicit RelayLoop(RelaySeams& seams);
  // Waits until what is being typed is over.
  ~RelayLoop();
  RelayLoop(const RelayLoop&) = delete;
  RelayLoop& operator=(const RelayLoop&) = delete;

  // One pass: stop tests (false when one held: the loop must end; its box was shown), then
  // the mailbox, the window walk and the end of the pass (the 3-second wait after pass 1).
  bool RunPass();

  const LoopState& state() const { return state_; }
  // Replies from the phone that the phone was told did not arrive, in this run.
  size_t undeliveredReported() const { return undeliveredReported_; }

  // What the run's state holds, to show that a long run does not grow.
  struct Footprint {
    size_t seenEntries, seenCharacters, visitors, visitorCharacters, otherCharacters;
  };
  Footprint footprint() const;

 private:
  bool StopTestHolds();
  // Waits until what is being typed is over; nothing new is begun for the phone after it.
  void FinishTyping();
  void WalkWindows();
  void VisitRelay(WindowHandle window, const FrameClass& frame);
  void VisitCustomer(WindowHandle window, const FrameClass& frame);
  void EndPass();
  void WaitBetweenPasses();
  void ReportUndeliveredReplies();
  void RemindOfWaitingBuyers();
  size_t SuggestionCharacters() const;
  // Texts for the phone that the relay conversation's history skipped: typed again, once.
  void TypeMissingForwardsAgain();

  RelaySeams& seams_;
  LoopState state_;
  RelayContext ctx_{seams_, state_};
  size_t undeliveredReported_ = 0;
  std::optional<PassFindings> findings_;  // what the last pass found, for the log
  MailboxKeys mailboxAfterForward_;       // the keys as this pass's forwarding left them
};

}  // namespace ssz
