#include "chatworld/world_chat_client.h"

#include "chatclient/transcript_scan.h"

namespace ssz {

Text WorldChatClient::ReadTranscript(WindowHandle window, TextView stopText) {
  const auto history = world_.HistoryText(window);
  return ScanTranscript(history ? *history : Text(), stopText, clock_.Now());
}

bool WorldChatClient::SendText(WindowHandle window, TextView text) {
  ++sends_;
  const Text copy(text);  // the caller's text may change while the waits run events
  bool sent = false;
  for (int box = 0; box < world_.InputBoxes(window); ++box) {
    if (!world_.SetInput(window, copy)) continue;  // as a box that times out: no Enter
    waiter_.WaitMs(800);
    sent = world_.PressEnter(window) || sent;
    waiter_.WaitMs(100);
  }
  return sent;
}

}  // namespace ssz
