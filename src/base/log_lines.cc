/*
 * Turns notes and failures into time-stamped lines. OneLine flattens and caps each text, and
 * Stamped puts LogTimeText in front of it. LogLines keeps a map of causes, so a failure that
 * repeats only raises a counter. Summary writes that counter as one line and restarts it from the
 * current time. It does so when Failure sees the cause again at least kSummaryMinutes after its
 * last line, or when Summaries empties every counter.
 */
#include "base/log_lines.h"

#include <algorithm>
#include <cstdio>

namespace ssz {

namespace {

// One line of text at most kMaxTextBytes long: line breaks and tabs become blanks.
std::string OneLine(std::string_view text) {
  std::string line;
  // Only line breaks and tabs are replaced, byte for byte, so the line's size equals the text's
  // and never needs more than kMaxTextBytes before the cut.
  line.reserve(std::min(text.size(), LogLines::kMaxTextBytes));
  for (const char c : text) line += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
  if (line.size() > LogLines::kMaxTextBytes) {
    size_t cut = LogLines::kMaxTextBytes;
    // Back to the first byte of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    // Here `cut` indexes the lead byte of the character that would be split. For example, a
    // three-byte character starting at byte 1999 moves cut from 2000 to 1999, so the whole
    // character is dropped.
    line.resize(cut);
    line += "…";
  }
  return line;
}

std::string Stamped(const LocalTime& now, std::string_view text) {
  return LogTimeText(now) + " " + std::string(text);
}

std::string Bracketed(std::string_view cause) { return "[" + OneLine(cause) + "] "; }

}  // namespace

std::string LogTimeText(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

void LogLines::Note(const LocalTime& now, std::string_view text, std::vector<std::string>& out) {
  out.push_back(Stamped(now, OneLine(text)));
}

void LogLines::Failure(const LocalTime& now, std::string_view cause, std::string_view text,
                       std::vector<std::string>& out) {
  // The map compares with std::less<>, so a string_view finds its key without building a
  // std::string.
  const auto known = causes_.find(cause);
  if (known == causes_.end()) {
    // Before cause number 257 is added, the counts of all remembered causes are written and the
    // map is emptied. A cause seen again after that is written in full once more.
    if (causes_.size() >= kMaxCauses) {
      Summaries(now, out);
      causes_.clear();
    }
    causes_.emplace(std::string(cause), Cause{now, 0});
    out.push_back(Stamped(now, Bracketed(cause) + OneLine(text)));
    return;
  }
  Cause& counted = known->second;
  // A repeat is only counted here. It reaches the log as a summary line once the minute numbers of
  // now and lastWritten differ by kSummaryMinutes or more.
  ++counted.repeats;
  if (MinuteNumber(now) - MinuteNumber(counted.lastWritten) >= kSummaryMinutes)
    out.push_back(Summary(now, known->first, counted));
}

void LogLines::Summaries(const LocalTime& now, std::vector<std::string>& out) {
  // A cause with no repeats since its last line gives no line.
  for (auto& [cause, counted] : causes_)
    if (counted.repeats > 0) out.push_back(Summary(now, cause, counted));
}

std::string LogLines::Summary(const LocalTime& now, const std::string& cause, Cause& counted) {
  const LocalTime& since = counted.lastWritten;
  const std::string stamp = LogTimeText(since);
  // The day only when it is not today's.
  const bool sameDay = since.year == now.year && since.month == now.month && since.day == now.day;
  // LogTimeText is "YYYY-MM-DD hh:mm:ss", so substr(11, 5) is "hh:mm" and substr(0, 16) is
  // "YYYY-MM-DD hh:mm".
  const std::string sinceText = sameDay ? stamp.substr(11, 5) : stamp.substr(0, 16);
  std::string text = Bracketed(cause) + "… " + std::to_string(counted.repeats) +
                     (counted.repeats == 1 ? " more time since " : " more times since ") +
                     sinceText;
  // The next summary then counts only the repeats after this line, and its wait is measured from
  // now.
  counted.repeats = 0;
  counted.lastWritten = now;
  return Stamped(now, text);
}

}  // namespace ssz
