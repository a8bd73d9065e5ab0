#include "relay/loop_state.h"

#include <algorithm>

#include "relay/frame_title.h"

namespace ssz {

void RelayContext::QueueForPhone(Text text, WindowHandle about) {
  state.outbox.Add(std::move(text), about);
  FlushPhoneTexts();
}

bool RelayContext::FlushPhoneTexts() {
  if (!RelayOpen()) return state.outbox.empty();
  const WindowHandle relay = state.operatorHandle;
  return state.outbox.Flush([this, relay](const Text& text) {
    const LocalTime typedAt = Now();
    if (!seams.chat.SendText(relay, text)) return false;
    // Checked in the relay conversation's history (whichever window shows it: 0), when the
    // seller's account is known to tell its lines by.
    const auto again = std::find(state.typeAgain.begin(), state.typeAgain.end(), text);
    const bool second = again != state.typeAgain.end();
    if (second) state.typeAgain.erase(again);
    if (!state.sellerAccount.empty())
      state.forwards.Expect(0, {}, seams.chat.AsTyped(text), true, typedAt, second);
    return true;
  });
}

bool RelayContext::RelayOpen() const {
  if (state.operatorHandle == 0) return false;
  // A closed window reads as an empty title; a handle taken over by another window would
  // read as some other title.
  return ClassifyTitle(NormalTitle(seams.chat.FrameTitle(state.operatorHandle))).kind ==
         FrameKind::kRelay;
}

}  // namespace ssz
