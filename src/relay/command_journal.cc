/*
 * Keeps a hash of each handled entry with the minute it was handled, both in memory and in the
 * journal file. The constructor loads the file, drops expired entries and rewrites the file if
 * anything was dropped or damaged. Record updates the map, then either appends one line or
 * compacts the whole file. fileLines_ tracks how many lines the file holds, which is what decides
 * when to compact. Done compares entries only by their hash.
 */
#include "relay/command_journal.h"

#include <string>

#include "relay/seen_lines.h"

namespace ssz {

namespace {
// The hash is taken over SameDayEntry's form of the entry, so an entry read again after midnight
// hashes the same.
uint64_t EntryHash(TextView raw) {  // FNV-1a over the UTF-16 code units
  Text scratch;
  const TextView entry = SameDayEntry(raw, scratch);  // the same after midnight
  uint64_t hash = 14695981039346656037ull;
  for (char16_t c : entry) {
    hash ^= static_cast<uint64_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

Text LineOf(uint64_t hash, int64_t minute) {
  // Writes the minute in decimal and the hash as 16 hex digits, most significant first: minute
  // 1234 with hash 0xab gives "1234 00000000000000ab".
  const std::string ascii = std::to_string(minute) + " " + [hash] {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i) hex[static_cast<size_t>(15 - i)] = kHex[(hash >> (4 * i)) & 15];
    return hex;
  }();
  return Text(ascii.begin(), ascii.end());
}

// "<minute> <16 hex digits>"; false for anything else (a damaged line is passed over).
bool ParseLine(TextView line, uint64_t& hash, int64_t& minute) {
  const size_t blank = line.find(u' ');
  // The line must be the digits, a blank, then exactly 16 hex digits. Allowing at most 18 minute
  // digits keeps the value below 10^18, within int64.
  if (blank == 0 || blank == TextView::npos || blank > 18 || line.size() != blank + 17)
    return false;
  minute = 0;
  for (size_t i = 0; i < blank; ++i) {
    if (line[i] < u'0' || line[i] > u'9') return false;
    minute = minute * 10 + (line[i] - u'0');
  }
  hash = 0;
  for (size_t i = blank + 1; i < line.size(); ++i) {
    const char16_t c = line[i];
    const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                               : -1;
    if (digit < 0) return false;
    hash = hash << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}
}  // namespace

CommandJournal::CommandJournal(TextFiles& folder, const LocalTime& now) : folder_(folder) {
  const auto text = folder_.ReadAll(kCommandJournalFile);
  if (!text) return;
  for (size_t start = 0; start < text->size();) {
    size_t end = text->find(u"\r\n", start);
    if (end == Text::npos) end = text->size();
    uint64_t hash = 0;
    int64_t minute = 0;
    // When a hash appears twice, the later line's minute wins. Every line, damaged or not, counts
    // toward fileLines_.
    if (ParseLine(TextView(*text).substr(start, end - start), hash, minute)) done_[hash] = minute;
    ++fileLines_;
    start = end + 2;
  }
  const size_t read = fileLines_;
  DropOld(MinuteNumber(now));
  // Damaged, duplicate or expired lines make the kept count differ from the lines read, and any of
  // these rewrites the file.
  if (done_.size() != read) Rewrite();
}

bool CommandJournal::Done(TextView entry) const { return done_.contains(EntryHash(entry)); }

void CommandJournal::Record(TextView entry, const LocalTime& now) {
  const int64_t minute = MinuteNumber(now);
  const uint64_t hash = EntryHash(entry);
  done_[hash] = minute;
  DropOld(minute);
  // The file is rewritten when most of its lines are old, else one line is appended.
  if (fileLines_ >= 64 && fileLines_ >= 2 * done_.size()) {
    Rewrite();
  } else {
    folder_.AppendLine(kCommandJournalFile, LineOf(hash, minute));
    ++fileLines_;
  }
}

void CommandJournal::DropOld(int64_t minute) {
  // Either way round: a clock set back must not keep lines for ever.
  std::erase_if(done_, [minute](const auto& item) {
    // An entry is kept only while -16 < age < 16 minutes.
    const int64_t age = minute - item.second;
    return age >= kKeepMinutes || age <= -kKeepMinutes;
  });
}

void CommandJournal::Rewrite() {
  Text text;
  for (const auto& [hash, minute] : done_) {
    text += LineOf(hash, minute);
    text += u"\r\n";
  }
  folder_.WriteAll(kCommandJournalFile, text);
  fileLines_ = done_.size();
}

}  // namespace ssz
