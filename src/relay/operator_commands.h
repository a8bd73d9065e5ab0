// Operator commands: what the seller writes on the phone, read from the relay conversation.
#pragma once

#include "relay/loop_state.h"

namespace ssz {

// Reads the relay conversation (state.operatorHandle) and carries out each new message of
// the relay account once: numbered replies to their buyer, other replies and phrases to the
// buyer served last, the price-change commands into the mailbox, the remote shutdown.
void HandleOperatorCommands(RelayContext& ctx);

// The row that a reply's number word names, in either format (Chinese numerals first, then
// exactly four digits); nullopt when the word is no number. The row may be out of range.
std::optional<int> RowOfNumberWord(TextView word);

// The number word of a command that is a number word and then one of `marks` (the phone's
// "1001#", "1001?"), with blanks around it allowed; nullopt for any other command.
std::optional<TextView> NumberWordMarked(TextView command, TextView marks);

}  // namespace ssz
