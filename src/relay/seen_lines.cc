#include "relay/seen_lines.h"

namespace ssz {

void SeenLines::Add(TextView entry, const LocalTime& now) {
  auto [it, added] = entries_.try_emplace(Text(entry), MinuteNumber(now));
  if (added)
    characters_ += entry.size();
  else
    it->second = MinuteNumber(now);
}

void SeenLines::Touch(TextView entry, const LocalTime& now) {
  auto it = entries_.find(entry);
  if (it != entries_.end()) it->second = MinuteNumber(now);
}

bool SeenLines::AnyContains(TextView part) const {
  for (const auto& [entry, minute] : entries_)
    if (ssz::Contains(entry, part)) return true;
  return false;
}

void SeenLines::Cut(const LocalTime& now) {
  const int64_t minute = MinuteNumber(now);
  if (minute == lastCutMinute_) return;  // nothing can have aged within the same minute
  lastCutMinute_ = minute;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Either way round: after the clock is set back, what reads still return was touched
    // in this pass.
    const int64_t idle = minute - it->second;
    if (idle >= kForgetMinutes || idle <= -kForgetMinutes) {
      characters_ -= it->first.size();
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ssz
