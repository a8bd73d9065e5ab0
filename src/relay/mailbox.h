// The relay side of the price-change mailbox (tborder, tbmsg, tbchage in setup.ini).
#pragma once

#include "relay/loop_state.h"

namespace ssz {

// Once per pass while the relay conversation is known: forwards what the price-change
// assistant left (tbmsg, then tbchage) to the phone and clears what it forwarded.
void ForwardMailbox(RelayContext& ctx);

}  // namespace ssz
