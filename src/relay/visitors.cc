/*
 * Tracks the buyer names seen in a run with their total length, and builds one-line visitor log
 * entries.
 */
#include "relay/visitors.h"

#include "relay/relay_texts.h"

namespace ssz {

void KnownVisitors::Add(TextView name) {
  // The count grows only when the name was newly inserted.
  if (names_.emplace(name).second) characters_ += name.size();
}

Text OneLineName(TextView name) {
  Text out(name);
  for (char16_t& c : out)
    if (c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029) c = u'?';
  return out;
}

Text VisitorLogLine(const Clock& clock, const LocalTime& now, TextView name) {
  return clock.LongTime(now) + u":" + OneLineName(name) + Text(kStatusVisitorSuffix);
}

}  // namespace ssz
