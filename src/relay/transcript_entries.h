// The pieces of a TranscriptTail that the relay loop works with.
#pragma once

#include <vector>

#include "base/text.h"

namespace ssz {

// The entries of a TranscriptTail, oldest first: the pieces after each "|" (the lead before
// the first "|" is not an entry).
std::vector<TextView> TranscriptEntries(TextView tail);

// MessageText: the text after the entry's first "):"; an entry without "):" gives the entry
// without its first character. A "|" of the message comes back as "|".
Text MessageText(TextView entry);

// Whether the entry is a message of the buyer of a conversation: the name in its header key
// contains `buyerName` and is not the seller's account (whose lines the conversation holds
// too, and whose text may name the buyer).
bool IsBuyerEntry(TextView entry, TextView buyerName, TextView sellerAccount);

// Whether the entry is a line of the seller's account: the name in its header key is exactly
// `sellerAccount` (the account as the relay conversation's title names it).
bool IsSellerEntry(TextView entry, TextView sellerAccount);

// Whether the entry is a message of the relay account: its header key names exactly that
// account (a buyer named like it, or a "|" inside a message, does not qualify).
bool IsRelayAccountEntry(TextView entry);

}  // namespace ssz
