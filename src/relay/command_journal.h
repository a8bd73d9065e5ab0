// CommandJournal: the phone commands carried out and the buyer messages handled lately,
// kept in a small file beside setup.ini, so that neither is carried out or forwarded a
// second time after forwarding is stopped and started again (or the program restarts) and a
// history shows it again past what the new run's first pass took in (the relay conversation
// read back past this run's test message, a buyer conversation closed, hung or late then).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/clock.h"
#include "base/text.h"
#include "settings/text_files.h"

namespace ssz {

// The journal's file, in the program folder. One line per command: the minute number at
// which it was carried out and a 64-bit hash of its transcript entry, in hexadecimal.
inline constexpr TextView kCommandJournalFile = u"relayhost_done.txt";

class CommandJournal {
 public:
  // A command is remembered as long as a transcript read can still return it (reads return
  // messages less than 15 minutes old).
  static constexpr int kKeepMinutes = 16;

  // Reads the file and keeps what is still recent; rewrites it when old lines were dropped.
  CommandJournal(TextFiles& folder, const LocalTime& now);

  bool Done(TextView entry) const;
  // Remembers the entry, in the file first: a command is carried out at most once even if the
  // program ends right after it.
  void Record(TextView entry, const LocalTime& now);

  size_t size() const { return done_.size(); }

 private:
  void DropOld(int64_t minute);
  void Rewrite();

  TextFiles& folder_;
  std::unordered_map<uint64_t, int64_t> done_;  // entry hash -> minute carried out
  size_t fileLines_ = 0;
};

}  // namespace ssz
