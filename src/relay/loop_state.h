// The relay loop's state for one run: made when forwarding starts, dropped when it ends.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "chatclient/chat_client.h"
#include "relay/command_journal.h"
#include "relay/history_faults.h"
#include "relay/phone_outbox.h"
#include "relay/relay_engine.h"
#include "relay/reply_checks.h"
#include "relay/run_status.h"
#include "relay/seen_lines.h"
#include "relay/unpaid_orders.h"
#include "relay/visitors.h"
#include "relay/window_table.h"

namespace ssz {

struct LoopState {
  bool firstPass = true;
  bool relaySeen = false;           // some pass of this run met the relay conversation
  WindowHandle operatorHandle = 0;  // the relay conversation as last met
  Text sellerAccount;               // from the relay conversation's title
  SeenLines seenLines;
  KnownVisitors knownVisitors;
  WindowHandle lastCustomer = 0;  // the buyer conversation handled last (after pass 1)
  Text lastForward;               // the ForwardText composed last
  WindowTable table;
  int timeoutMinutes = 30;
  Text routeTag;
  PhoneOutbox outbox;                     // texts for the phone not yet typed
  ReplyChecks replies;                    // replies typed, not yet seen in their history
  ReplyChecks forwards{true};             // texts typed for the phone, not yet seen
  std::vector<Text> typeAgain;            // texts for the phone queued a second time
  std::optional<CommandJournal> journal;  // made at the start, from its file
  RunStatus status;                       // for the phone's status command
  // The latest suggested answer shown to the phone for a conversation, until a reply reaches
  // it (the phone's "1001#" types it).
  std::map<WindowHandle, Text> suggestions;
  HistoryFaults historyFaults;  // buyer conversations whose history cannot be read
  // The assistant's last text for the phone said that it waits for the seller's login.
  bool priceLoginNeeded = false;
  // The run ends: what is being typed is finished, nothing new begun for the phone.
  bool ending = false;
  UnpaidOrders unpaidOrders;  // the assistant's last list of orders sent to the phone
};

// What every handler of a pass works with: the seams and the run's state.
struct RelayContext {
  RelaySeams& seams;
  LoopState& state;

  const RelayConfig& config() const { return seams.config.Current(); }
  LocalTime Now() const { return seams.clock.Now(); }
  void AddStatus(TextView text) { seams.status.Add(text); }
  // A text for the phone: typed into the relay conversation with the RouteTag after it, once
  // the texts before it are; it waits while the relay conversation is gone.
  void SendToPhone(TextView text) { QueueForPhone(Text(text) + state.routeTag); }
  // The same for a text that carries its RouteTag already.
  void QueueForPhone(Text text, WindowHandle about = 0);
  // Begins typing the next waiting text (forwards joined) into the relay conversation when
  // its box is free; each one typed begins the next. True when none is left waiting.
  bool FlushPhoneTexts();
  // Types the texts for the phone that wait now, waiting until they are over; false when some
  // could not be typed (the relay conversation gone, its box not taking them).
  bool TypePhoneTextsNow();
  // Begins typing a text into a buyer conversation, beside the texts of other conversations;
  // `done` (optional) learns whether it went out.
  void TypeForBuyer(WindowHandle window, TextView text, std::function<void(bool sent)> done = {}) {
    seams.chat.StartText(window, text, std::move(done));
  }
  // Carries the typing on; the milliseconds until its next step, none when nothing is typed.
  std::optional<uint32_t> RunTyping() { return seams.chat.RunTyping(); }
  // Whether the relay conversation as last met is still open.
  bool RelayOpen() const;
  // A reply reached `window` (from the phone, the answer book or the seller at the PC): the
  // suggestion shown for it is dropped.
  void DropSuggestion(WindowHandle window) { state.suggestions.erase(window); }

 private:
  // A text for the phone is over.
  void PhoneTextTyped(const Text& text, const LocalTime& typedAt, bool sent);
};

}  // namespace ssz
