/*
 * Keeps the soak's record of buyer messages by serial. Written numbers each message and stores its
 * conversation and minute, Forwarded counts each arrival of a serial at the phone and checks its
 * conversation, and Settle drops entries older than 20 minutes, counting expected ones that never
 * arrived as lost. Tag and SerialIn write and read the "#serial#" mark carried in message texts.
 */
#include "soak_ledger.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ssz::soak {

Text SoakLedger::Tag(uint64_t serial) {
  const std::string digits = std::to_string(serial);
  Text text = u"#";
  text += Text(digits.begin(), digits.end());
  text += u"#";
  return text;
}

// Returns the first '#', digits, '#' run; "a#x#12#b" skips "#x" and yields 12.
std::optional<uint64_t> SoakLedger::SerialIn(TextView text) {
  for (size_t at = text.find(u'#'); at != TextView::npos; at = text.find(u'#', at + 1)) {
    uint64_t value = 0;
    size_t i = at + 1;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
      value = value * 10 + (text[i++] - u'0');
    if (i > at + 1 && i < text.size() && text[i] == u'#') return value;
  }
  return std::nullopt;
}

uint64_t SoakLedger::Written(const Text& conversation, bool expected, uint64_t minute) {
  ++counts.written;
  if (expected)
    ++counts.expected;
  else
    ++counts.notRunning;
  open_.emplace(next_, Message{conversation, expected, minute});
  return next_++;
}

void SoakLedger::Forwarded(uint64_t serial, const std::optional<Text>& conversation) {
  ++counts.forwarded;
  const auto it = open_.find(serial);
  // An unknown serial counts as duplicated, not as a new arrival.
  if (it == open_.end()) {  // settled long ago, or never written: a stray
    ++counts.duplicated;
    return;
  }
  if (++it->second.arrivals > 1) {
    ++counts.duplicated;
    if (getenv("SOAK_DEBUG")) fprintf(stderr, "duplicate #%llu of %s\n", (unsigned long long)serial, ToUtf8(it->second.conversation).c_str());
  }
  if (conversation && it->second.conversation != *conversation) ++counts.misrouted;
}

void SoakLedger::Settle(uint64_t minute) {
  // Serials rise with the minute, so the scan stops at the first entry still within 20 minutes;
  // one written in minute 5 settles at minute 26.
  for (auto it = open_.begin(); it != open_.end() && it->second.minute + 20 < minute;) {
    if (it->second.expected && it->second.arrivals == 0) {
      ++counts.lost;
      if (getenv("SOAK_DEBUG"))
        fprintf(stderr, "lost #%llu of %s written in minute %llu\n", (unsigned long long)it->first,
                ToUtf8(it->second.conversation).c_str(), (unsigned long long)it->second.minute);
    }
    it = open_.erase(it);
  }
}

}  // namespace ssz::soak
