#include "chatclient/typing_queue.h"

#include <algorithm>

namespace ssz {

namespace {
// Whether tick `at` has come at `now` (the counter wraps around).
bool Due(uint32_t at, uint32_t now) { return static_cast<int32_t>(now - at) >= 0; }
}  // namespace

void TypingQueue::Start(WindowHandle window, TextView text, Done done) {
  auto [entry, added] = typing_.try_emplace(window);
  if (added) entry->second.dueAt = clock_.TickCount();
  entry->second.texts.push_back(Queued{Text(text), std::move(done)});
}

std::optional<uint32_t> TypingQueue::RunDue() {
  std::vector<std::pair<Done, bool>> over;
  do {
    over.clear();
    const uint32_t now = clock_.TickCount();
    for (auto it = typing_.begin(); it != typing_.end();)
      it = Advance(it->first, it->second, now, over) ? typing_.erase(it) : std::next(it);
    // Called once the queue is consistent again: a Done may start texts (also here).
    for (auto& [done, sent] : over)
      if (done) done(sent);
  } while (!over.empty());
  if (typing_.empty()) return std::nullopt;
  const uint32_t now = clock_.TickCount();
  uint32_t next = UINT32_MAX;
  for (const auto& [window, c] : typing_)
    next = std::min(next, Due(c.dueAt, now) ? 0 : c.dueAt - now);
  return next;
}

bool TypingQueue::Advance(WindowHandle window, Conversation& c, uint32_t now,
                          std::vector<std::pair<Done, bool>>& over) {
  while (!c.texts.empty() && Due(c.dueAt, now)) {
    if (!c.begun) {
      c.begun = true;
      c.boxes = finder_(window, c.texts.front().text.size(), FindFor::kTyping);
      c.boxIndex = 0;
      c.sent = false;
      if (!c.boxes.empty()) BeginBox(window, c);
    }
    if (c.typing) {
      if (const auto wait = c.typing->Step(*c.boxes[c.boxIndex].box, c.state, now)) {
        c.dueAt = now + *wait;
        return false;
      }
      EndBox(window, c);
      if (++c.boxIndex < c.boxes.size()) {
        BeginBox(window, c);
        continue;  // the next box at once, as after a text typed alone
      }
    }
    over.emplace_back(std::move(c.texts.front().done), c.sent);
    c.texts.pop_front();
    c.boxes.clear();
    c.begun = false;
  }
  return c.texts.empty();
}

void TypingQueue::BeginBox(WindowHandle window, Conversation& c) {
  c.state = {};
  if (const auto owed = owed_.find({window, c.boxes[c.boxIndex].id}); owed != owed_.end()) {
    c.state = std::move(owed->second);
    owed_.erase(owed);
  }
  c.typing.emplace(c.texts.front().text);
}

void TypingQueue::EndBox(WindowHandle window, Conversation& c) {
  c.sent = c.typing->sent() || c.sent;
  c.typing.reset();
  if (c.state.pending()) owed_.insert_or_assign({window, c.boxes[c.boxIndex].id}, c.state);
}

bool TypingQueue::TypeAndWait(WindowHandle window, TextView text, Waiter& waiter) {
  std::optional<bool> outcome;
  Start(window, text, [&outcome](bool sent) { outcome = sent; });
  for (;;) {
    const std::optional<uint32_t> next = RunDue();
    if (outcome) return *outcome;
    waiter.WaitMs(next.value_or(0));
  }
}

void TypingQueue::Settle(WindowHandle window) {
  if (Busy(window)) return;
  const auto first = owed_.lower_bound({window, 0});
  if (first == owed_.end() || first->first.first != window) return;
  for (Box& found : finder_(window, 0, FindFor::kSettling)) {
    const auto owed = owed_.find({window, found.id});
    if (owed == owed_.end()) continue;
    SettleBox(*found.box, owed->second);
    if (!owed->second.pending()) owed_.erase(owed);
  }
}

void TypingQueue::ForgetGone(const std::function<bool(WindowHandle, std::uintptr_t)>& exists) {
  std::erase_if(owed_,
                [&](const auto& owed) { return !exists(owed.first.first, owed.first.second); });
}

}  // namespace ssz
