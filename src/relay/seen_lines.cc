#include "relay/seen_lines.h"

namespace ssz {

TextView SameDayEntry(TextView entry, Text& scratch) {
  const size_t close = entry.find(u"):");
  if (close == TextView::npos) return entry;
  const size_t open = entry.substr(0, close).rfind(u'(');
  if (open == TextView::npos) return entry;
  const TextView time = entry.substr(open + 1, close - open - 1);
  // A date (it holds a "-") followed by the time of day as six digits.
  if (time.size() <= 6 || time.find(u'-') == TextView::npos) return entry;
  for (size_t i = time.size() - 6; i < time.size(); ++i)
    if (time[i] < u'0' || time[i] > u'9') return entry;
  scratch.assign(entry.substr(0, open + 1));
  scratch += time.substr(time.size() - 6);
  scratch += entry.substr(close);
  return scratch;
}

void SeenLines::Add(TextView raw, const LocalTime& now) {
  const Text entry = SameDayEntry(raw);
  auto [it, added] = entries_.try_emplace(entry, MinuteNumber(now));
  if (added)
    characters_ += entry.size();
  else
    it->second = MinuteNumber(now);
}

void SeenLines::Touch(TextView raw, const LocalTime& now) {
  Text scratch;
  auto it = entries_.find(SameDayEntry(raw, scratch));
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
