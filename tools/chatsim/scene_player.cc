/*
 * Plays a parsed Scene on a SceneStage. Advance carries out everything due, both the scene's timed
 * events and the actions planned by rules. Arrived plans a rule's action when a received text
 * holds its words. nextEvent_ is the index of the next unplayed event, planned_ stays sorted by
 * time, and fired_ is indexed like scene_.rules and marks rules that have already matched.
 */
#include "chatsim/scene_player.h"

#include <algorithm>

namespace ssz {

// "[1001]buyer_a:..." gives "1001". With no leading "[" or no "]", the result is empty, and {id}
// is then replaced by nothing.
Text BracketedNumber(TextView text) {
  if (text.empty() || text.front() != u'[') return {};
  const size_t close = text.find(u']');
  if (close == TextView::npos) return {};
  return Text(text.substr(1, close - 1));
}

void ScenePlayer::Advance(int64_t nowMs, SceneStage& stage) {
  // Planned replies and timed lines interleave by time; a reply planned for the same
  // moment as a timed line goes first, since what it answers came earlier.
  for (;;) {
    const bool eventDue =
        nextEvent_ < scene_.events.size() && scene_.events[nextEvent_].atMs <= nowMs;
    const bool plannedDue = !planned_.empty() && planned_.front().atMs <= nowMs;
    if (!eventDue && !plannedDue) return;
    // On equal times the planned action runs first. For example, a planned action at 5000 goes
    // before an event at 5000.
    if (plannedDue && (!eventDue || planned_.front().atMs <= scene_.events[nextEvent_].atMs)) {
      const SceneAction action = planned_.front().action;
      planned_.erase(planned_.begin());
      // planned_ is kept sorted, so its front is always the earliest action.
      stage.Do(action);
    } else {
      stage.Do(scene_.events[nextEvent_++].action);
    }
  }
}

void ScenePlayer::Arrived(TextView listener, TextView text, int64_t nowMs) {
  for (size_t i = 0; i < scene_.rules.size(); ++i) {
    const SceneRule& rule = scene_.rules[i];
    // Each rule fires at most once, but one arrival can fire several rules.
    if (fired_[i] || rule.listener != listener || !Contains(text, rule.words)) continue;
    fired_[i] = true;
    PlannedAction plan{nowMs + rule.delayMs, rule.action};
    plan.action.text = ReplaceAll(plan.action.text, u"{id}", BracketedNumber(text));
    // upper_bound places a new plan after any plans at the same time, so those run in the order
    // they were planned.
    const auto at = std::upper_bound(planned_.begin(), planned_.end(), plan.atMs,
                                     [](int64_t t, const PlannedAction& p) { return t < p.atMs; });
    planned_.insert(at, std::move(plan));
  }
}

std::vector<PlannedAction> ScenePlayer::Upcoming() const {
  std::vector<PlannedAction> all = planned_;
  for (size_t i = nextEvent_; i < scene_.events.size(); ++i) {
    all.push_back({scene_.events[i].atMs, scene_.events[i].action});
  }
  // planned_ comes first in all, and stable_sort keeps it ahead of events at equal times, matching
  // Advance's order.
  std::stable_sort(all.begin(), all.end(),
                   [](const PlannedAction& a, const PlannedAction& b) { return a.atMs < b.atMs; });
  return all;
}

bool ScenePlayer::Finished() const {
  // Rules that never fired do not keep the player from finishing.
  return nextEvent_ == scene_.events.size() && planned_.empty();
}

}  // namespace ssz
