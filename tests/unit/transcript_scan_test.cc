/*
 * Checks ScanTranscript, which walks a chat history from its newest line back. It cuts notice text
 * out of each line and stops at the stop text, or at a header 15 or more minutes older than now.
 * It returns "|key:text" entries in time order, and text lines that belong to no kept header form
 * a lead before the first "|". A case table pins each rule one by one. A random test compares the
 * scan with PlainScan, a direct rewrite of the same rules.
 */
#include "chatclient/transcript_scan.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <random>
#include <vector>

#include "chatclient/header_time.h"

namespace ssz {
namespace {

// Lines joined as the history view writes them: CR LF between lines.
Text History(std::initializer_list<TextView> lines) {
  Text text;
  for (TextView line : lines) {
    // The separator goes only between lines, so a history ends in CR LF only when its last line is
    // empty.
    if (!text.empty()) text += u"\r\n";
    text += line;
  }
  return text;
}

// The default now of the cases; header times without a date are taken as on its day.
constexpr LocalTime kNow{2026, 5, 3, 10, 25, 40};

// Cases around the cuts, the stop test, header times and the shape of the
// result. Unless a case says otherwise, now is 10:25:40 and the stop text is
// "seller_b".
TEST(TranscriptScan, Cases) {
  const struct {
    const char* what;
    Text history;
    Text expected;
    // Defaults let most cases give only a description, a history and the expected result.
    Text stop = u"seller_b";
    LocalTime now = kNow;
  } cases[] = {
      // The recent messages after the seller's line, each with its header key.
      {"buyer messages after the seller's line",
       History({u"seller_b (10:05:00):", u"welcome", u"buyer_a (10:20:30):", u"hello",
                u"is this in stock?", u"buyer_a (10:22:10):", u"size M please"}),
       u"welcome|buyer_a(102030):hellois this in stock?|buyer_a(102210):size M "
       u"please"},
      {"an old header ends the scan and its lines form the lead",
       History({u"seller_b (10:05:00):", u"welcome", u"buyer_a (10:08:00):", u"hello",
                u"is this in stock?", u"buyer_a (10:22:10):", u"size M please"}),
       u"hellois this in stock?|buyer_a(102210):size M please"},
      {"the relay conversation gives the phone's reply",
       History({u"seller_b (10:24:00):", u"[2]size M please", u"接线专员 (10:25:15):",
                u"[2]yes, in stock"}),
       u"[2]size M please|接线专员(102515):[2]yes, in stock"},
      {"an empty stop text stops at the last line, which is not empty",
       History({u"seller_b (10:24:00):", u"[2]size M please", u"接线专员 (10:25:15):",
                u"[2]yes, in stock"}),
       u"|", u""},
      // Each cut, in its order: "[自动回复]" goes before "自动回复" would leave
      // a "[".
      {"auto reply in brackets", History({u"buyer_a (10:22:10):", u"thanks[自动回复]"}),
       u"|buyer_a(102210):thanks"},
      {"auto reply", History({u"buyer_a (10:22:10):", u"hi", u"自动回复: away"}),
       u"|buyer_a(102210):hi"},
      {"mass mailing", History({u"buyer_a (10:22:10):", u"sale today【群发 x"}),
       u"|buyer_a(102210):sale today"},
      {"sent from", History({u"buyer_a (10:22:10):", u"ok(来自手机)"}), u"|buyer_a(102210):ok"},
      {"system message", History({u"buyer_a (10:22:10):", u"a系统消息b"}), u"|buyer_a(102210):a"},
      {"warning", History({u"buyer_a (10:22:10):", u"x请不要用阿里旺旺以外的方式"}),
       u"|buyer_a(102210):x"},
      {"offline keeps 离线", History({u"buyer_a (10:22:10):", u"对方离线或者隐身了"}),
       u"|buyer_a(102210):对方离线"},
      {"sent through drops one more", History({u"buyer_a (10:22:10):", u"ok（本消息通过手机"}),
       u"|buyer_a(102210):ok"},
      {"sent through at the start", History({u"buyer_a (10:22:10):", u"hi", u"本消息通过手机"}),
       u"|buyer_a(102210):hi"},
      {"file offer", History({u"buyer_a (10:22:10):", u"y对方向您发送了文件"}),
       u"|buyer_a(102210):y"},
      {"a cut hides the stop text",
       History({u"buyer_a (10:20:00):", u"ok(来自seller_b)", u"buyer_a (10:22:10):", u"more"}),
       u"|buyer_a(102000):ok|buyer_a(102210):more"},
      {"a cut turns a header into text",
       History({u"buyer_a (10:20:00):", u"buyer_a (来自手机) (10:22:10):", u"hi"}),
       u"|buyer_a(102000):buyer_a hi"},

      // The stop test.
      {"stop text inside a text line",
       History({u"buyer_a (10:20:00):", u"I asked seller_b", u"buyer_a (10:22:10):", u"hi"}),
       u"|buyer_a(102210):hi"},
      {"empty stop text passes empty lines", History({u"buyer_a (10:22:10):", u"hi", u"", u""}),
       u"|", u""},
      {"nothing read", Text(), u"|"},

      // Header times.
      {"a header exactly 15 minutes old stops", History({u"buyer_a (10:10:40):", u"hi"}), u"|"},
      {"15 calendar minutes stop after 14 min 59 s",
       History({u"buyer_a (10:10:01):", u"hi"}),
       u"|",
       u"seller_b",
       {2026, 5, 3, 10, 25, 0}},
      {"14 calendar minutes pass after 14 min 59 s",
       History({u"buyer_a (10:11:00):", u"hi"}),
       u"|buyer_a(101100):hi",
       u"seller_b",
       {2026, 5, 3, 10, 25, 59}},
      {"last evening counts as recent just after midnight",
       History({u"seller_b (23:40:00):", u"x", u"buyer_a (23:58:00):", u"late"}),
       u"x|buyer_a(235800):late",
       u"seller_b",
       {2026, 5, 4, 0, 5, 0}},
      {"a dated header gets no date in front", History({u"buyer_a (2026-05-03 10:22:10):", u"hi"}),
       u"|buyer_a(2026-05-03102210):hi"},
      {"a dated header from yesterday is old", History({u"buyer_a (2026-05-02 10:22:10):", u"hi"}),
       u"|"},
      {"an unconvertible first header ends the scan",
       History({u"buyer_a (10:20:00):", u"a", u"buyer(vip) (10:22:10):", u"b"}), u"|"},
      {"an unconvertible later header takes the previous time",
       History({u"seller_b (10:00:00):", u"x", u"buyer_a (later):", u"one", u"buyer_a (10:22:10):",
                u"two"}),
       u"x|buyer_a(later):one|buyer_a(102210):two"},
      {"a time of day without seconds", History({u"buyer_a (10:22):", u"hi"}),
       u"|buyer_a(1022):hi"},
      {"blanks and colons anywhere leave the key", History({u"a:b c ( 10:22:1):", u"hi"}),
       u"|abc(10221):hi"},
      {"an impossible time is unconvertible", History({u"buyer_a (10:61:00):", u"hi"}), u"|"},

      // The shape of the result.
      {"a message of three lines is one entry",
       History({u"buyer_a (10:22:10):", u"one", u"", u"two", u"three"}),
       u"|buyer_a(102210):onetwothree"},
      {"blanks at line ends stay", History({u"buyer_a (10:22:10):", u"  hi ", u" there  "}),
       u"|buyer_a(102210):  hi  there  "},
      {"a | inside a message does not split it", History({u"buyer_a (10:22:10):", u"a|b"}),
       u"|buyer_a(102210):a\uFDD0b"},
      {"a | in the lead makes no entry", History({u"buyer_a (10:00:00):", u"x|y"}), u"|"},
      {"an old newest header gives |", History({u"buyer_a (10:00:00):", u"hi"}), u"|"},
      {"LF alone does not split lines", Text(u"buyer_a (10:22:10):\nhi"), u"|buyer_a(102210)\nhi:"},
      {"a trailing CR LF adds an empty line", History({u"buyer_a (10:22:10):", u"hi", u""}),
       u"|buyer_a(102210):hi"},
      {"a \"|\" of a nickname leaves its key, so the entry stays whole",
       History({u"b|x (10:22:10):", u"hi"}), u"|bx(102210):hi"},
  };
  // Both sides are compared as UTF-8 so that a failure prints readable text.
  for (const auto& c : cases)
    EXPECT_EQ(ToUtf8(ScanTranscript(c.history, c.stop, c.now)), ToUtf8(c.expected)) << c.what;
}

// The scan as plainly as it can be written: the whole text split first, each
// cut searched, the date put in front of a time of day as text, the result
// built by concatenation.
Text PlainScan(TextView history, TextView stop, const LocalTime& now) {
  // Splits only on CR LF: a lone CR or LF stays inside its line, and text ending in CR LF yields a
  // final empty line.
  std::vector<Text> lines;
  for (size_t from = 0;;) {
    const size_t at = history.find(u"\r\n", from);
    lines.emplace_back(history.substr(from, at == TextView::npos ? TextView::npos : at - from));
    if (at == TextView::npos) break;
    from = at + 2;
  }
  // Each cut shortens the line to its first match plus keep characters. With 0 the match and all
  // after it go, 2 keeps 离线, and -1 also drops the character before 本消息通过. The max(0, …) keeps a
  // match at the very start from going negative.
  const struct {
    TextView text;
    int keep;
  } cuts[] = {{u"[自动回复]", 0},   {u"自动回复", 0},    {u"【群发", 0},
              {u"(来自", 0},        {u"系统消息", 0},    {u"请不要用阿里旺旺以外的", 0},
              {u"离线或者隐身", 2}, {u"本消息通过", -1}, {u"对方向您发送了", 0}};
  // Builds now's date as text, to be put in front of any header time without a '-' so that a bare
  // time of day is parsed as on now's day.
  auto two = [](int v) { return Text{char16_t(u'0' + v / 10), char16_t(u'0' + v % 10)}; };
  const Text today = two(now.year / 100) + two(now.year % 100) + u"年" + two(now.month) + u"月" +
                     two(now.day) + u"日";
  Text accumulator;
  std::optional<LocalTime> previous;
  // Lines are walked newest first, so each entry and text line is inserted at the front to keep
  // the result in time order.
  for (size_t n = lines.size(); n-- > 0;) {
    Text line = lines[n];
    for (const auto& cut : cuts) {
      const size_t at = line.find(cut.text);
      if (at != Text::npos) line.resize(static_cast<size_t>(std::max(0, int(at) + cut.keep)));
    }
    // The stop test runs after the cuts, so cut text cannot stop the scan. An empty line never
    // stops it, even with an empty stop text, which every nonempty line contains.
    if (!line.empty() && line.find(stop) != Text::npos) break;
    // A line is a header when it holds both " (" and "):" anywhere. The time is read between its
    // first '(' and the next ')', which need not be the same pair.
    if (line.find(u" (") != Text::npos && line.find(u"):") != Text::npos) {
      const size_t open = line.find(u'(');
      const size_t close = line.find(u')', open + 1);
      const Text timeText = close == Text::npos ? Text() : line.substr(open + 1, close - open - 1);
      std::optional<LocalTime> time =
          ParseHeaderTime(timeText.find(u'-') == Text::npos ? today + timeText : timeText);
      // An unparsable time borrows the time of the previous header met, which is newer. With none
      // yet, the scan ends.
      if (!time) time = previous;
      if (!time) break;
      previous = time;
      // Whole calendar minutes are compared: 10:10:01 against 10:25:00 is 15 and stops, while
      // 10:11:00 against 10:25:59 is 14 and passes.
      if (MinuteNumber(now) - MinuteNumber(*time) >= 15) break;
      Text entry(u"|");  // (appended piece by piece: GCC 12 warns wrongly on "|"
                         // + text at -O3)
      entry += ReplaceAll(ReplaceAll(ReplaceAll(line, u":", u""), u" ", u""), u"|", u"");
      entry += u":";
      accumulator.insert(0, entry);
    } else if (!line.empty()) {
      // Text lines join with no separator, and a '|' inside them becomes kBarInMessage, so only
      // headers start entries.
      accumulator.insert(0, ReplaceAll(line, u"|", Text(1, kBarInMessage)));
    }
  }
  // When no header was kept, any lead is dropped and the result is a lone "|".
  return accumulator.find(u'|') == Text::npos ? u"|" : accumulator;
}

// Random histories from pieces that meet every rule of the scan (and lines long
// enough to cross the blocks the scan reads at once) give the same result as
// the plain scan.
TEST(TranscriptScan, AgreesWithThePlainScanOnRandomHistories) {
  // The pieces include headers in each time form, every cut text and the first characters of
  // several alone, lone CR and LF, and the stop texts, so random joins reach the edge cases.
  const TextView pieces[] = {
      u"buyer_a (10:22:10):",
      u"顾客 (10:05:00):",
      u"x (2026-05-03 10:20:00):",
      u"b (9:5):",
      u"(10:24:59)",
      u"\r\n",
      u"\r\n",
      u"\r\n",
      u"\r",
      u"\n",
      u" (",
      u"(",
      u")",
      u"):",
      u":",
      u" ",
      u"-",
      u"|",
      u"seller_b",
      u"s",
      u"[自动回复]",
      u"自动回复",
      u"【群发",
      u"(来自",
      u"系统消息",
      u"请不要用阿里旺旺以外的",
      u"离线或者隐身",
      u"本消息通过",
      u"对方向您发送了",
      u"自",
      u"请",
      u"对",
      u"本",
      u"来",
      u"好的，谢谢",
      u"abcdefghijklmnop",
      u"2026-05-03",
      u"10:22:10",
      u"(10:22:10):",
      u"23:59:00",
  };
  // The stops include an empty text and a "(" that every header also contains.
  const TextView stops[] = {u"seller_b", u"", u"s", u"(", u"自", u"好的"};
  const LocalTime nows[] = {kNow, {2026, 5, 4, 0, 5, 0}, {2026, 5, 3, 10, 30, 0}};
  // A fixed seed makes every run test the same 5000 histories.
  std::mt19937 random(20260503);
  for (int round = 0; round < 5000; ++round) {
    Text history;
    // Each history joins 0 to 39 pieces, so the empty history is among them.
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) history += pieces[random() % std::size(pieces)];
    const TextView stop = stops[random() % std::size(stops)];
    const LocalTime& now = nows[random() % std::size(nows)];
    // ASSERT ends the test at the first disagreement and prints the history and stop text that
    // caused it.
    ASSERT_EQ(ToUtf8(ScanTranscript(history, stop, now)), ToUtf8(PlainScan(history, stop, now)))
        << "history: " << ToUtf8(history) << "\nstop: " << ToUtf8(stop);
  }
}

}  // namespace
}  // namespace ssz
