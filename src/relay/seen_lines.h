// SeenLines: the transcript entries the relay loop has already handled in this run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "base/clock.h"
#include "base/text.h"

namespace ssz {

// An entry is remembered as long as it can still come back in a transcript read: a read
// only returns messages less than 15 minutes old, so an entry that no read has returned
// for kForgetMinutes is dropped. Entries that reads still return are never dropped, so an
// entry is handled once per run however many conversations are busy (a cut by length
// would let a still visible reply or buyer message be carried out a second time).
// Entries are compared whole: a message that is the start of another is still new.
// An entry as it reads on the day it was written: after midnight the chat client puts the
// date before the time of yesterday's messages ("(2024-05-20235900)" for "(235900)"), which
// must not make a handled message new again.
TextView SameDayEntry(TextView entry, Text& scratch);
inline Text SameDayEntry(TextView entry) {
  Text scratch;
  const TextView same = SameDayEntry(entry, scratch);
  return same.data() == scratch.data() ? scratch : Text(same);
}

class SeenLines {
 public:
  static constexpr int kForgetMinutes = 16;

  bool Contains(TextView entry) const {
    return entries_.find(SameDayEntry(entry)) != entries_.end();
  }
  // Remembers `entry` as handled and as read now.
  void Add(TextView entry, const LocalTime& now);
  // A read returned `entry` again: it stays remembered (no effect on unknown entries).
  void Touch(TextView entry, const LocalTime& now);
  // Whether any remembered entry contains `part` (the answer book's loop guard).
  bool AnyContains(TextView part) const;
  // End of a pass: drops the entries that no read has returned for kForgetMinutes.
  void Cut(const LocalTime& now);

  size_t size() const { return entries_.size(); }
  // The characters held, for measuring the loop's memory.
  size_t characters() const { return characters_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(TextView t) const { return std::hash<TextView>{}(t); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(TextView a, TextView b) const { return a == b; }
  };
  std::unordered_map<Text, int64_t, Hash, Equal> entries_;  // entry -> minute last read
  size_t characters_ = 0;
  int64_t lastCutMinute_ = INT64_MIN;
};

}  // namespace ssz
