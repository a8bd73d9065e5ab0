#include "relay/loop_state.h"

#include "relay/frame_title.h"

namespace ssz {

void RelayContext::QueueForPhone(Text text, WindowHandle about) {
  state.outbox.Add(std::move(text), about);
  FlushPhoneTexts();
}

bool RelayContext::FlushPhoneTexts() {
  if (!RelayOpen()) return state.outbox.empty();
  const WindowHandle relay = state.operatorHandle;
  return state.outbox.Flush(
      [this, relay](const Text& text) { return seams.chat.SendText(relay, text); });
}

bool RelayContext::RelayOpen() const {
  if (state.operatorHandle == 0) return false;
  // A closed window reads as an empty title; a handle taken over by another window would
  // read as some other title.
  return ClassifyTitle(NormalTitle(seams.chat.FrameTitle(state.operatorHandle))).kind ==
         FrameKind::kRelay;
}

}  // namespace ssz
