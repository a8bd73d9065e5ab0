// Buyer message handling: the new messages of one buyer conversation, and its visitor.
#pragma once

#include "relay/loop_state.h"

namespace ssz {

// Reads the conversation `window` of `buyerName` (row `row`); answers from the answer book,
// or forwards each new message to the phone (not in the first pass); then greets and logs a
// buyer seen for the first time in this run.
void HandleBuyer(RelayContext& ctx, WindowHandle window, TextView buyerName, int row);

}  // namespace ssz
