// The remote shutdown that the seller can order from the phone.
#pragma once

#include "relay/relay_engine.h"

namespace ssz {

// Whether a command text from the relay account is the shutdown command: the command alone
// (blanks around it allowed), so it cannot be a buyer's text that the relay echoes.
bool IsShutdownCommand(TextView commandText);

// Starts the shutdown in 60 seconds, shows the modal box "取消关机？" and, when it is
// closed, cancels the shutdown. Only the two fixed command lines are ever started.
void RunRemoteShutdown(RelayHost& host);

}  // namespace ssz
