// KnownVisitors and the visitor log line.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>

#include "base/clock.h"
#include "base/text.h"

namespace ssz {

// The buyers already seen in this run, compared as whole names (a known "buyer_ab" does not
// make a new "buyer_a" known). Grows by one name per distinct buyer of the run.
class KnownVisitors {
 public:
  bool Known(TextView name) const { return names_.find(Text(name)) != names_.end(); }
  void Add(TextView name);
  size_t size() const { return names_.size(); }
  size_t characters() const { return characters_; }

 private:
  std::unordered_set<Text> names_;
  size_t characters_ = 0;
};

// A name as it may stand in one line of text: control characters (CR, LF, tab and the
// rest) become "?", so a name can never start a line of its own in a log.
Text OneLineName(TextView name);

// The visitor log line (without its CR LF): time ":" name " 来访", e.g. "14:03:27:buyer_a 来访",
// with the time in the clock's long time format.
Text VisitorLogLine(const Clock& clock, const LocalTime& now, TextView name);

}  // namespace ssz
