#include "relay/recent_lines.h"

#include <algorithm>
#include <string>

#include "base/relay_markers.h"
#include "relay/operator_commands.h"
#include "relay/relay_texts.h"
#include "relay/transcript_entries.h"
#include "relay/visitors.h"

namespace ssz {

namespace {

constexpr size_t kLinesShown = 5;
// A line fits a phone's screen in one or two rows; a longer one ends with "…".
constexpr size_t kLineCharacters = 60;

// "102030" (the time of a header key, the chat client's "10:20:30" without its colons, maybe
// after a date) as "10:20:30"; any other time text as it stands.
Text ShownTime(TextView time) {
  if (time.size() < 6) return Text(time);
  const TextView clock = time.substr(time.size() - 6);
  if (!std::all_of(clock.begin(), clock.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return Text(time);
  Text shown(clock.substr(0, 2));
  shown += u':';
  shown += clock.substr(2, 2);
  shown += u':';
  shown += clock.substr(4, 2);
  return shown;
}

// An entry "buyer_b(102030):那个呢" as "10:20:30 buyer_b:那个呢".
Text ShownEntry(TextView entry) {
  const TextView header = entry.substr(0, entry.find(u"):"));
  const size_t open = header.rfind(u'(');
  const TextView name = open == TextView::npos ? header : header.substr(0, open);
  Text line;
  if (open != TextView::npos) line = ShownTime(header.substr(open + 1)) + u" ";
  line += OneLineName(name);
  line += u":";
  const Text message = MessageText(entry);
  line += message.empty() || message == u" " ? Text(kPictureMessage) : message;
  return line;
}

// The first `characters` code units of `line`, the last of them "…" when it was longer; a
// character of two code units is never split.
Text CutLine(Text line, size_t characters) {
  if (line.size() <= characters) return line;
  size_t keep = characters - 1;
  if (keep > 0 && line[keep - 1] >= 0xD800 && line[keep - 1] <= 0xDBFF) --keep;
  line.resize(keep);
  return line + u"…";
}

}  // namespace

std::optional<TextView> RecentLinesNumberWord(TextView command) {
  return NumberWordMarked(command, u"?？");
}

Text RecentLinesText(TextView windowId, TextView buyerName, TextView tail) {
  std::vector<TextView> entries = TranscriptEntries(tail);
  std::erase(entries, TextView());  // a tail of no message is "|" alone
  const size_t shown = std::min(entries.size(), kLinesShown);
  Text text = u"[";
  text += windowId;
  text += u"]";
  text += OneLineName(buyerName);
  if (shown == 0)
    text += kNoRecentLines;
  else
    text += u" 最近" + NumberText(shown) + u"句：";
  for (size_t i = entries.size() - shown; i < entries.size(); ++i) {
    text += u"\r\n";
    text += CutLine(ShownEntry(entries[i]), kLineCharacters);
  }
  // Buyers' names and texts: no route marker, no entry separator of the relay conversation.
  return WithoutRelayMarkers(text);
}

}  // namespace ssz
