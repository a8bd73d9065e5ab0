#include "chatclient/input_typing.h"

#include "base/diagnostic_log.h"

namespace ssz {

namespace {

constexpr uint32_t kAfterTextMs = 800;  // the chat client needs the text a while before Enter
constexpr uint32_t kAfterEnterMs = 100;

std::string Characters(size_t n) { return std::to_string(n) + " characters"; }

// Texts compared as a box shows them: a rich edit box may keep line breaks otherwise.
bool SameText(TextView a, TextView b) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && (a[i] == u'\r' || a[i] == u'\n')) ++i;
    while (j < b.size() && (b[j] == u'\r' || b[j] == u'\n')) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (a[i++] != b[j++]) return false;
  }
}

bool HoldsText(InputBox& box, TextView content, TextView text) {
  return !content.empty() && SameText(content, box.AsKept(text));
}

// Waits until the box is seen empty, at most kEnterTakenBoundMs.
bool WaitUntilEmpty(InputBox& box, Waiter& waiter, const Clock& clock) {
  const uint32_t start = clock.TickCount();
  for (;;) {
    const std::optional<bool> empty = box.Empty();
    if (empty && *empty) return true;
    if (clock.TickCount() - start >= kEnterTakenBoundMs) return false;
    waiter.WaitMs(kEmptyPollMs);
  }
}

// Sets the text, presses Enter and waits for the box to be empty again.
bool SetAndEnter(InputBox& box, TextView text, Waiter& waiter, const Clock& clock) {
  if (!box.Set(text)) return false;
  waiter.WaitMs(kAfterTextMs);
  const bool pressed = box.PressEnter();
  waiter.WaitMs(kAfterEnterMs);
  return pressed && WaitUntilEmpty(box, waiter, clock);
}

// Puts the draft back into the box, which must be empty; false when the box did not take it.
bool PutDraftBack(InputBox& box, BoxState& state) {
  if (!state.draft) return true;
  if (!box.Set(*state.draft)) return false;
  box.CaretAfter(state.draft->size());
  state.draft.reset();
  return true;
}

// The box's content, read only when it is not empty; none when it did not answer.
std::optional<Text> ContentOf(InputBox& box) {
  const std::optional<bool> empty = box.Empty();
  if (!empty) return std::nullopt;
  if (*empty) return Text();
  return box.Content();
}

}  // namespace

void SettleBox(InputBox& box, BoxState& state) {
  if (!state.pending()) return;
  const std::optional<Text> content = ContentOf(box);
  if (!content) return;
  if (!state.unsent.empty()) {
    if (!HoldsText(box, *content, state.unsent)) {
      state.unsent.clear();  // it never arrived, or went out: nothing of ours is in the box
    } else {
      // It arrived after all, without its Enter: taken back out, so that no Enter sends it
      // (its sender learns from the history that it did not go out).
      if (!box.Set(Text())) return;
      Diagnostics().Failure("input:late", box.Name() + " took a text of " +
                                              Characters(state.unsent.size()) +
                                              " late, without its Enter: taken back out");
      state.unsent.clear();
      PutDraftBack(box, state);
      return;
    }
  }
  if (!state.draft) return;
  if (content->empty()) {
    PutDraftBack(box, state);
  } else if (SameText(*content, box.AsKept(*state.draft))) {
    state.draft.reset();  // it is there already
  }
  // Otherwise the seller writes something new there: the draft waits for an empty box.
}

bool TypeIntoBox(InputBox& box, BoxState& state, TextView text, Waiter& waiter,
                 const Clock& clock) {
  const Text typed(text);  // the caller's text may change while the waits run events
  SettleBox(box, state);
  if (!state.unsent.empty()) return false;  // a text of ours may still land there
  std::optional<Text> content = ContentOf(box);
  if (!content) return false;
  if (!content->empty()) {
    // The seller's unsent text: kept aside while ours goes out alone.
    if (state.draft && content->rfind(box.AsKept(*state.draft), 0) != 0)
      content->insert(0, *state.draft);  // an older draft still waiting, and a newer one
    Diagnostics().Note(box.Name() + ": a draft of " + Characters(content->size()) +
                       " kept aside while a text is typed");
    state.draft = std::move(*content);
  }

  bool gone = false;
  if (!box.Set(typed)) {
    state.unsent = typed;  // it may still arrive: then it is taken back out
  } else {
    waiter.WaitMs(kAfterTextMs);
    const bool pressed = box.PressEnter();
    waiter.WaitMs(kAfterEnterMs);
    gone = pressed && WaitUntilEmpty(box, waiter, clock);
    if (!gone) {
      const std::optional<Text> now = box.Content();
      if (!now) {
        // The box stopped answering after its Enter went (its window closed, or the client
        // hangs with the Enter in its queue): the text went out or may still go; typed again
        // it could arrive twice. Should it still stand there later, it is taken back out.
        state.unsent = typed;
        gone = pressed;
      } else if (now->empty() || !HoldsText(box, *now, typed)) {
        gone = true;  // taken meanwhile (or replaced by what the seller types now)
      } else {
        Diagnostics().Failure("input:full", box.Name() + " still held a text of " +
                                                Characters(typed.size()) + " " +
                                                std::to_string(kEnterTakenBoundMs) +
                                                " ms after its Enter: typed again once");
        gone = SetAndEnter(box, typed, waiter, clock);
        if (!gone) {
          Diagnostics().Failure("input:stuck", box.Name() + " kept a text of " +
                                                   Characters(typed.size()) +
                                                   " after its second Enter: taken back out");
          if (!box.Set(Text())) state.unsent = typed;
        }
      }
    }
  }
  if (state.draft) {
    const std::optional<bool> empty = box.Empty();
    if (empty && *empty) PutDraftBack(box, state);
  }
  return gone;
}

}  // namespace ssz
