/*
 * Recognizes the phone's shutdown command and runs a timed shutdown that the seller can cancel.
 */
#include "relay/remote_shutdown.h"

#include "relay/relay_texts.h"

namespace ssz {

bool IsShutdownCommand(TextView text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == TextView::npos) return false;
  const size_t last = text.find_last_not_of(u' ');
  return text.substr(first, last - first + 1) == kShutdownCommand;
}

void RunRemoteShutdown(RelayHost& host) {
  host.StartProgram(kShutdownLine);
  // The box is modal, so the cancel line starts only after the seller closes it.
  host.ShowMessage(kCancelShutdownBox);
  host.StartProgram(kCancelShutdownLine);
}

}  // namespace ssz
