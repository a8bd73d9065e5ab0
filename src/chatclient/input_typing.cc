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

std::optional<uint32_t> BoxTyping::Step(InputBox& box, BoxState& state, uint32_t now) {
  switch (stage_) {
    case Stage::kStart:
      return StartTyping(box, state);
    case Stage::kEnter:
    case Stage::kEnterAgain:
      pressed_ = box.PressEnter();
      stage_ = stage_ == Stage::kEnter ? Stage::kWatch : Stage::kWatchAgain;
      watching_ = false;
      return kAfterEnterMs;
    case Stage::kWatch:
    case Stage::kWatchAgain:
      return Watch(box, state, now);
    case Stage::kOver:
      break;
  }
  return std::nullopt;
}

std::optional<uint32_t> BoxTyping::StartTyping(InputBox& box, BoxState& state) {
  SettleBox(box, state);
  if (!state.unsent.empty()) {  // a text of ours may still land there
    stage_ = Stage::kOver;
    return std::nullopt;
  }
  std::optional<Text> content = ContentOf(box);
  if (!content) {
    stage_ = Stage::kOver;
    return std::nullopt;
  }
  if (!content->empty()) {
    // The seller's unsent text: kept aside while ours goes out alone.
    if (state.draft && content->rfind(box.AsKept(*state.draft), 0) != 0)
      content->insert(0, *state.draft);  // an older draft still waiting, and a newer one
    Diagnostics().Note(box.Name() + ": a draft of " + Characters(content->size()) +
                       " kept aside while a text is typed");
    state.draft = std::move(*content);
  }
  if (!box.Set(typed_)) {
    state.unsent = typed_;  // it may still arrive: then it is taken back out
    return Finish(box, state, false);
  }
  stage_ = Stage::kEnter;
  return kAfterTextMs;
}

std::optional<uint32_t> BoxTyping::Watch(InputBox& box, BoxState& state, uint32_t now) {
  if (!pressed_) return stage_ == Stage::kWatch ? NotTaken(box, state) : Stuck(box, state);
  if (!watching_) {
    watching_ = true;
    watchedFrom_ = now;
  }
  const std::optional<bool> empty = box.Empty();
  if (empty && *empty) return Finish(box, state, true);
  if (now - watchedFrom_ < kEnterTakenBoundMs) return kEmptyPollMs;
  return stage_ == Stage::kWatch ? NotTaken(box, state) : Stuck(box, state);
}

std::optional<uint32_t> BoxTyping::NotTaken(InputBox& box, BoxState& state) {
  const std::optional<Text> now = box.Content();
  if (!now) {
    // The box stopped answering after its Enter went (its window closed, or the client
    // hangs with the Enter in its queue): the text went out or may still go; typed again
    // it could arrive twice. Should it still stand there later, it is taken back out.
    state.unsent = typed_;
    return Finish(box, state, pressed_);
  }
  if (now->empty() || !HoldsText(box, *now, typed_)) {
    return Finish(box, state, true);  // taken meanwhile (or replaced by what the seller types)
  }
  Diagnostics().Failure("input:full", box.Name() + " still held a text of " +
                                          Characters(typed_.size()) + " " +
                                          std::to_string(kEnterTakenBoundMs) +
                                          " ms after its Enter: typed again once");
  if (!box.Set(typed_)) return Stuck(box, state);
  stage_ = Stage::kEnterAgain;
  return kAfterTextMs;
}

std::optional<uint32_t> BoxTyping::Stuck(InputBox& box, BoxState& state) {
  Diagnostics().Failure("input:stuck", box.Name() + " kept a text of " + Characters(typed_.size()) +
                                           " after its second Enter: taken back out");
  if (!box.Set(Text())) state.unsent = typed_;
  return Finish(box, state, false);
}

std::optional<uint32_t> BoxTyping::Finish(InputBox& box, BoxState& state, bool sent) {
  if (state.draft) {
    const std::optional<bool> empty = box.Empty();
    if (empty && *empty) PutDraftBack(box, state);
  }
  sent_ = sent;
  stage_ = Stage::kOver;
  return std::nullopt;
}

bool TypeIntoBox(InputBox& box, BoxState& state, TextView text, Waiter& waiter,
                 const Clock& clock) {
  BoxTyping typing(text);
  while (const std::optional<uint32_t> next = typing.Step(box, state, clock.TickCount()))
    waiter.WaitMs(*next);
  return typing.sent();
}

}  // namespace ssz
