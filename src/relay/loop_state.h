// The relay loop's state for one run: made when forwarding starts, dropped when it ends.
#pragma once

#include "base/text.h"
#include "chatclient/chat_client.h"
#include "relay/relay_engine.h"
#include "relay/seen_lines.h"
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
};

// What every handler of a pass works with: the seams and the run's state.
struct RelayContext {
  RelaySeams& seams;
  LoopState& state;

  const RelayConfig& config() const { return seams.config.Current(); }
  LocalTime Now() const { return seams.clock.Now(); }
  void AddStatus(TextView text) { seams.status.Add(text); }
  // A text for the phone: typed into the relay conversation with the RouteTag after it.
  void SendToPhone(TextView text) {
    seams.chat.SendText(state.operatorHandle, Text(text) + state.routeTag);
  }
};

}  // namespace ssz
