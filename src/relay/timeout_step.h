// The timeout rule of a buyer conversation, run before its messages are read.
#pragma once

#include "relay/loop_state.h"

namespace ssz {

// For conversation `window` in row `row`: restarts a clock that is empty or older than
// TimeoutMinutes + 30; after more than TimeoutMinutes without a stamp, sends the timeout
// reply and closes the conversation (close on timeout) or marks the row, and returns false
// (the conversation's turn ends). A marked row gets no further timeout reply until its next
// stamp. True: go on with the conversation's messages.
bool RunTimeoutStep(RelayContext& ctx, WindowHandle window, int row);

}  // namespace ssz
