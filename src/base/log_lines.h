// LogLines: what the diagnostic log writes for each note and failure. Every line starts with
// the local time; a failure of a cause already written is counted instead of written again,
// and the count is written as one line ("… 57 more times since 10:02") once the cause has
// been quiet in the log for a while, or at the end.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"

namespace ssz {

class LogLines {
 public:
  // A cause that keeps failing shows its count at most this often.
  static constexpr int kSummaryMinutes = 10;
  // Causes remembered at once; one more writes all counts and starts afresh.
  static constexpr size_t kMaxCauses = 256;
  // A longer text is cut (at a character boundary) and ends in "…".
  static constexpr size_t kMaxTextBytes = 2000;

  // The lines to write are appended to `out`.
  void Note(const LocalTime& now, std::string_view text, std::vector<std::string>& out);
  void Failure(const LocalTime& now, std::string_view cause, std::string_view text,
               std::vector<std::string>& out);
  // The counts of all causes that repeated since their last line (the program ends).
  void Summaries(const LocalTime& now, std::vector<std::string>& out);

 private:
  struct Cause {
    LocalTime lastWritten;
    uint64_t repeats = 0;
  };
  static std::string Summary(const LocalTime& now, const std::string& cause, Cause& counted);

  std::map<std::string, Cause, std::less<>> causes_;
};

// "2024-05-20 09:03:27" (the log's time stamp).
std::string LogTimeText(const LocalTime& t);

}  // namespace ssz
