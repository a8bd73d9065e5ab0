#include "relay/loop_state.h"

#include <algorithm>

#include "relay/frame_title.h"

namespace ssz {

void RelayContext::QueueForPhone(Text text, WindowHandle about) {
  // A forward may join the forwards waiting beside it; other texts go alone.
  const bool forward = about != 0 && !state.routeTag.empty() &&
                       text.size() > state.routeTag.size() &&
                       TextView(text).substr(text.size() - state.routeTag.size()) == state.routeTag;
  if (forward)
    state.outbox.AddForward(std::move(text), state.routeTag.size(), about);
  else
    state.outbox.Add(std::move(text), about);
  FlushPhoneTexts();
}

bool RelayContext::FlushPhoneTexts() {
  if (state.outbox.typing()) return false;
  if (state.ending || !RelayOpen()) return state.outbox.empty();
  std::optional<Text> text = state.outbox.TakeNext();
  if (!text) return true;
  const LocalTime typedAt = Now();
  const Text typed = *text;
  seams.chat.StartText(state.operatorHandle, typed,
                       [this, typed, typedAt](bool sent) { PhoneTextTyped(typed, typedAt, sent); });
  return false;
}

bool RelayContext::TypePhoneTextsNow() {
  FlushPhoneTexts();
  // Each text typed begins the next; one that fails leaves them all waiting.
  while (state.outbox.typing()) {
    const std::optional<uint32_t> step = RunTyping();
    if (state.outbox.typing()) seams.waiter.WaitMs(std::max<uint32_t>(step.value_or(1), 1));
  }
  return state.outbox.empty();
}

void RelayContext::PhoneTextTyped(const Text& text, const LocalTime& typedAt, bool sent) {
  state.outbox.Typed(sent);
  if (!sent) return;  // it waits, and goes again when the loop next flushes
  // Checked in the relay conversation's history (whichever window shows it: 0), when the
  // seller's account is known to tell its lines by.
  const auto again = std::find(state.typeAgain.begin(), state.typeAgain.end(), text);
  const bool second = again != state.typeAgain.end();
  if (second) state.typeAgain.erase(again);
  if (!state.sellerAccount.empty())
    state.forwards.Expect(0, {}, seams.chat.AsTyped(text), true, typedAt, second);
  FlushPhoneTexts();  // what waited meanwhile goes out at once, joined
}

bool RelayContext::RelayOpen() const {
  if (state.operatorHandle == 0) return false;
  // A closed window reads as an empty title; a handle taken over by another window would
  // read as some other title.
  return ClassifyTitle(NormalTitle(seams.chat.FrameTitle(state.operatorHandle))).kind ==
         FrameKind::kRelay;
}

}  // namespace ssz
