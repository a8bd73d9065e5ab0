#include "relay/reply_checks.h"

#include <algorithm>

#include "chatclient/transcript_scan.h"

namespace ssz {

namespace {
constexpr int kSecondsPerDay = 86400;
constexpr int kUsedMinutes = 20;  // longer than a read can show a line

int SecondOfDay(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// The second of the day of a header key's time "(HHMMSS)" at `close` (its ")"); -1 when the
// key carries another shape (a date of another day).
int HeaderSecond(TextView tail, size_t close) {
  if (close < 7 || tail[close - 7] != u'(') return -1;
  int value = 0;
  for (size_t i = close - 6; i < close; ++i) {
    if (tail[i] < u'0' || tail[i] > u'9') return -1;
    value = value * 10 + (tail[i] - u'0');
  }
  return value / 10000 * 3600 + value / 100 % 100 * 60 + value % 100;
}
}  // namespace

Text AsShownInHistory(TextView text) {
  Text out;
  for (char16_t c : text)
    if (c != u'\r' && c != u'\n') out += c == u'|' ? kBarInMessage : c;
  return out;
}

void ReplyChecks::Expect(WindowHandle window, Text windowId, TextView text, bool sent,
                         const LocalTime& at, bool again) {
  waiting_.push_back(TypedReply{window, std::move(windowId), Text(text), sent ? kPasses : 0,
                                SecondOfDay(at), again, false, kPatience});
}

void ReplyChecks::Confirm(WindowHandle window, TextView tail, TextView seller,
                          const LocalTime& now) {
  if (seller.empty()) return;
  Text start = u"|";
  start += seller;
  start += u"(";
  // The newest time of a line of the seller's account that the read shows.
  int newest = -1;
  for (size_t at = tail.find(start); at != TextView::npos; at = tail.find(start, at + 1)) {
    const size_t close = tail.find(u"):", at);
    if (close == TextView::npos) break;
    if (const int second = HeaderSecond(tail, close); second >= 0) newest = second;
  }
  for (auto reply = waiting_.begin(); reply != waiting_.end();) {
    bool shown = false;
    if (reply->window == window && reply->passesLeft > 0) {
      const Text wanted = AsShownInHistory(reply->text);
      // Equal lines under one header key (two equal texts typed within a second) are told
      // apart by their order.
      std::map<Text, int> occurrences;
      for (size_t at = tail.find(start); at != TextView::npos && !shown;
           at = tail.find(start, at + 1)) {
        const size_t close = tail.find(u"):", at);
        if (close == TextView::npos) break;
        const TextView message = tail.substr(close + 2);
        // The line is a whole reply: its text is the wanted one, up to the next entry.
        if (message.substr(0, wanted.size()) != wanted) continue;
        if (wanted.size() < message.size() && message[wanted.size()] != u'|') continue;
        // Written when or after the reply was typed (within the hour, midnight included).
        const int second = HeaderSecond(tail, close);
        if (second >= 0 && (second - reply->typedSecond + kSecondsPerDay) % kSecondsPerDay >= 3600)
          continue;
        std::pair<WindowHandle, Text> key{window, Text(tail.substr(at, close + 2 - at))};
        key.second += wanted;
        key.second += u'#';
        key.second += FromUtf8(std::to_string(occurrences[key.second]++));
        if (used_.contains(key)) continue;
        used_.emplace(std::move(key), MinuteNumber(now));
        shown = true;
      }
      // A line written in a later second shows while this one does not: lines show in the
      // order written.
      const int later = (newest - reply->typedSecond + kSecondsPerDay) % kSecondsPerDay;
      if (!shown && newest >= 0 && later > 0 && later < 3600) reply->overtaken = true;
    }
    reply = shown ? waiting_.erase(reply) : reply + 1;
  }
}

bool ReplyChecks::Awaits(WindowHandle window) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [window](const TypedReply& reply) {
    return reply.window == window && reply.passesLeft > 0;
  });
}

std::vector<TypedReply> ReplyChecks::TakeOverdue(const LocalTime& now) {
  std::vector<TypedReply> overdue;
  for (auto reply = waiting_.begin(); reply != waiting_.end();) {
    if (untilOvertaken_ && reply->passesLeft > 0 && !reply->overtaken) {
      // No read told yet: it waits, up to its patience (then it is forgotten, not typed again).
      reply = --reply->patience > 0 ? reply + 1 : waiting_.erase(reply);
      continue;
    }
    if (reply->passesLeft-- <= 1) {
      overdue.push_back(std::move(*reply));
      reply = waiting_.erase(reply);
    } else {
      ++reply;
    }
  }
  const int64_t minute = MinuteNumber(now);
  std::erase_if(used_, [minute](const auto& item) {
    const int64_t age = minute - item.second;
    return age >= kUsedMinutes || age <= -kUsedMinutes;
  });
  return overdue;
}

size_t ReplyChecks::characters() const {
  size_t n = 0;
  for (const TypedReply& reply : waiting_) n += reply.text.size() + reply.windowId.size();
  for (const auto& [key, minute] : used_) n += key.second.size();
  return n;
}

}  // namespace ssz
