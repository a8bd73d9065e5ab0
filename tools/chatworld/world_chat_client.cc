#include "chatworld/world_chat_client.h"

#include "chatclient/transcript_scan.h"

namespace ssz {

Text WorldChatClient::ReadTranscript(WindowHandle window, TextView stopText) {
  const auto history = world_.HistoryText(window);
  return ScanTranscript(history ? *history : Text(), stopText, clock_.Now());
}

void WorldChatClient::SendText(WindowHandle window, TextView text) {
  ++sends_;
  const Text copy(text);  // the caller's text may change while the waits run events
  for (int box = 0; box < world_.InputBoxes(window); ++box) {
    world_.SetInput(window, copy);
    waiter_.WaitMs(800);
    world_.PressEnter(window);
    waiter_.WaitMs(100);
  }
}

}  // namespace ssz
