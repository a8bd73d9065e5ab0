// The relay side of the price-change mailbox (tborder, tbmsg, tbchage in setup.ini).
#pragma once

#include "relay/loop_state.h"

namespace ssz {

// Once per pass while the relay conversation is known: forwards what the price-change
// assistant left (a price result in tbchage before the list in tbmsg) to the phone, clears
// what it forwarded and keeps the list of orders waiting for payment that the phone got.
void ForwardMailbox(RelayContext& ctx);

}  // namespace ssz
