// SoakLedger: what the soak's buyers wrote and what the phone received, and the counts of
// the delivery rule: each buyer message written while forwarding runs (after its first
// pass) reaches the phone exactly once, under the number of its own conversation.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/text.h"

namespace ssz::soak {

struct Counts {
  uint64_t written = 0;       // buyer messages written
  uint64_t expected = 0;      // of them, written while forwarding ran after its first pass
  uint64_t forwarded = 0;     // forwards that reached the phone
  uint64_t bookAnswered = 0;  // questions the answer book answered (not forwarded, on purpose)
  uint64_t notRunning = 0;  // written while stopped or in a first pass (not forwarded, on purpose)
  uint64_t lost = 0, duplicated = 0, misrouted = 0, badRoute = 0;
  uint64_t repliesTyped = 0, repliesMisrouted = 0, repliesDropped = 0, undeliveredReported = 0;
  uint64_t mailboxTexts = 0, mailboxDelivered = 0, mailboxDuplicated = 0;
  uint64_t suggestionsTyped = 0, reminders = 0;  // one-key sends typed, reminders received
};

class SoakLedger {
 public:
  // A message's serial is written into its text as "#<serial>#".
  static Text Tag(uint64_t serial);
  static std::optional<uint64_t> SerialIn(TextView text);

  // A buyer message; `expected`: it must reach the phone.
  uint64_t Written(const Text& conversation, bool expected, uint64_t minute);
  // A forward reached the phone naming `conversation` (the one its number named then;
  // none: a conversation closed since, which its number still names).
  void Forwarded(uint64_t serial, const std::optional<Text>& conversation);
  // Messages older than `minute` - 20 that never arrived are lost; forgets settled ones.
  void Settle(uint64_t minute);

  Counts counts;

 private:
  struct Message {
    Text conversation;
    bool expected;
    uint64_t minute;
    int arrivals = 0;
  };
  std::map<uint64_t, Message> open_;
  uint64_t next_ = 1;
};

}  // namespace ssz::soak
