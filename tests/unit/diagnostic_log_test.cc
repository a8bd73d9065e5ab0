// The diagnostic log's core: its lines (time, one line each, repeats counted), the bounded
// pair of files, and the queue in front of the writer thread, on virtual time and in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/memory_log.h"
#include "base/log_lines.h"
#include "base/log_rotation.h"
#include "base/queued_log.h"
#include "chatworld/virtual_time.h"

namespace ssz {
namespace {

using testing::MemoryLogSink;

LocalTime At(int h, int m, int s, int day = 20) { return LocalTime{2024, 5, day, h, m, s}; }

std::vector<std::string> Lines(LogLines& log, const LocalTime& t, std::string_view cause,
                               std::string_view text) {
  std::vector<std::string> out;
  log.Failure(t, cause, text, out);
  return out;
}

TEST(LogLines, ANoteIsOneLineAfterTheLocalTime) {
  LogLines log;
  std::vector<std::string> out;
  log.Note(At(9, 3, 7), "relay conversation\r\nmet\tagain", out);
  log.Note(At(9, 3, 8), std::string(5000, 'x'), out);
  log.Note(At(9, 3, 9), std::string(1999, 'x') + "改价", out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], "2024-05-20 09:03:07 relay conversation  met again");
  EXPECT_EQ(out[1], "2024-05-20 09:03:08 " + std::string(LogLines::kMaxTextBytes, 'x') + "…");
  // Cut before a character that does not fit whole, never inside it.
  EXPECT_EQ(out[2], "2024-05-20 09:03:09 " + std::string(1999, 'x') + "…");
}

TEST(LogLines, AFailureThatRepeatsIsCountedAndSummedUpOncePerInterval) {
  LogLines log;
  EXPECT_EQ(Lines(log, At(10, 2, 0), "history:hung", "history of 1001 did not answer"),
            std::vector<std::string>{
                "2024-05-20 10:02:00 [history:hung] history of 1001 did not answer"});
  // Every pass for the next ten minutes: counted, not written (199 times).
  for (int s = 3; s < 600; s += 3) {
    const LocalTime t = LocalFromMs(LocalMs(At(10, 2, 0)) + s * 1000);
    if (MinuteNumber(t) - MinuteNumber(At(10, 2, 0)) >= LogLines::kSummaryMinutes) break;
    EXPECT_TRUE(Lines(log, t, "history:hung", "history of 1001 did not answer").empty()) << s;
  }
  // Another cause is written at once, whatever the first one does.
  EXPECT_EQ(Lines(log, At(10, 5, 0), "input:none", "no input box in 1002").size(), 1u);
  const auto summary = Lines(log, At(10, 12, 0), "history:hung", "again");
  EXPECT_EQ(summary, std::vector<std::string>{
                         "2024-05-20 10:12:00 [history:hung] … 200 more times since 10:02"});
  // Counting starts afresh from the summary.
  EXPECT_TRUE(Lines(log, At(10, 13, 0), "history:hung", "again").empty());
  EXPECT_EQ(
      Lines(log, At(10, 22, 0), "history:hung", "again"),
      std::vector<std::string>{"2024-05-20 10:22:00 [history:hung] … 2 more times since 10:12"});
}

TEST(LogLines, TheEndSumsUpEveryCauseStillCountingOnce) {
  LogLines log;
  Lines(log, At(23, 58, 0), "a", "first a");
  Lines(log, At(23, 58, 1), "b", "first b");
  Lines(log, At(23, 58, 2), "c", "first c");  // never repeats: nothing to sum up
  Lines(log, At(23, 59, 0), "a", "a again");
  Lines(log, At(0, 1, 0, 21), "b", "b again");
  Lines(log, At(0, 2, 0, 21), "b", "b again");
  std::vector<std::string> out;
  log.Summaries(At(0, 3, 0, 21), out);
  EXPECT_EQ(out, (std::vector<std::string>{
                     "2024-05-21 00:03:00 [a] … 1 more time since 2024-05-20 23:58",
                     "2024-05-21 00:03:00 [b] … 2 more times since 2024-05-20 23:58"}));
  out.clear();
  log.Summaries(At(0, 4, 0, 21), out);
  EXPECT_TRUE(out.empty());
}

TEST(LogLines, CausesBeyondTheLimitSumUpTheOthersAndStartAfresh) {
  LogLines log;
  for (size_t i = 0; i < LogLines::kMaxCauses; ++i) {
    Lines(log, At(10, 0, 0), "cause" + std::to_string(i), "first");
    Lines(log, At(10, 0, 1), "cause" + std::to_string(i), "again");
  }
  const auto out = Lines(log, At(10, 1, 0), "one more", "first");
  ASSERT_EQ(out.size(), LogLines::kMaxCauses + 1);
  EXPECT_EQ(out.back(), "2024-05-20 10:01:00 [one more] first");
  // The old causes are forgotten: the next one is written again.
  EXPECT_EQ(Lines(log, At(10, 1, 1), "cause0", "after").size(), 1u);
}

// Lines of a file's text (its byte order mark and line ends checked on the way).
std::vector<std::string> FileLines(const std::string& file) {
  std::vector<std::string> lines;
  if (file.empty()) return lines;
  EXPECT_EQ(file.substr(0, 3), RotatingLog::kByteOrderMark);
  for (size_t start = 3; start < file.size();) {
    const size_t end = file.find("\r\n", start);
    EXPECT_NE(end, std::string::npos);
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(RotatingLog, KeepsTwoFilesNeitherPastItsBound) {
  MemoryLogSink sink;
  RotatingLog log(sink, 1000);
  std::vector<std::string> all;
  for (int i = 0; i < 200; ++i) {
    all.push_back("line " + std::to_string(i) + std::string(i % 37, '.'));
    ASSERT_TRUE(log.Write({all.back()}));
  }
  EXPECT_GT(sink.rotations, 2);
  EXPECT_LE(sink.current.size(), 1000u);
  EXPECT_LE(sink.old.size(), 1000u);
  EXPECT_GT(sink.old.size(), 1000u - 80);  // filled up to the bound, not turned early
  // The two files hold the newest lines, in order, without a gap.
  std::vector<std::string> kept = FileLines(sink.old);
  for (const std::string& line : FileLines(sink.current)) kept.push_back(line);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept, std::vector<std::string>(all.end() - static_cast<long>(kept.size()), all.end()));
}

TEST(RotatingLog, ABatchTurnsTheFileWhereItWouldPassTheBound) {
  MemoryLogSink sink;
  sink.current = std::string(RotatingLog::kByteOrderMark) + std::string(90, 'x') + "\r\n";
  RotatingLog log(sink, 120);
  ASSERT_TRUE(log.Write({"0123456789", "0123456789", "0123456789"}));
  EXPECT_EQ(sink.rotations, 1);
  EXPECT_EQ(FileLines(sink.old).size(), 3u);  // the old 90, then two that still fit
  EXPECT_EQ(FileLines(sink.current), std::vector<std::string>{"0123456789"});
}

// Faults of the files: writing stops for good, quietly, and the caller goes on.
TEST(RotatingLog, StopsForGoodWhenTheFilesFail) {
  struct Case {
    const char* fault;
    void (*arrange)(MemoryLogSink&);
    size_t linesKept;
  };
  const Case cases[] = {
      {"folder cannot be written", [](MemoryLogSink& s) { s.failOpen = true; }, 0},
      {"disk full after two lines", [](MemoryLogSink& s) { s.spaceLeft = 3 + 2 * 12; }, 2},
      {"old file cannot be replaced", [](MemoryLogSink& s) { s.failRotate = true; }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    MemoryLogSink sink;
    c.arrange(sink);
    RotatingLog log(sink, 3 + 5 * 12);
    bool written = true;
    for (int i = 0; i < 20 && written; ++i)
      written = log.Write({"line " + std::to_string(10000 + i)});
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.stopped());
    EXPECT_EQ(FileLines(sink.current).size(), c.linesKept);
    const int calls = sink.opens + sink.appends + sink.rotations;
    EXPECT_FALSE(log.Write({"after the stop"}));
    EXPECT_EQ(sink.opens + sink.appends + sink.rotations, calls);  // the files are left alone
  }
}

TEST(QueuedLog, WritesNotesAndCountedFailuresInOrderAndSumsUpAtTheEnd) {
  VirtualTime time{At(10, 2, 0)};
  auto owned = std::make_unique<MemoryLogSink>();
  MemoryLogSink& sink = *owned;  // lives as long as the log
  {
    QueuedLog log(time, std::move(owned));
    log.Note("relayhost 4.4.0 starts");
    for (int i = 0; i < 57; ++i) {
      log.Failure("history:no-browser", "no history browser in 1001");
      time.WaitMs(3000);
    }
    log.Note("forwarding stops");
    log.Flush();
    EXPECT_EQ(FileLines(sink.Current()),
              (std::vector<std::string>{
                  "2024-05-20 10:02:00 relayhost 4.4.0 starts",
                  "2024-05-20 10:02:00 [history:no-browser] no history browser in 1001",
                  "2024-05-20 10:04:51 forwarding stops",
                  "2024-05-20 10:04:51 [history:no-browser] … 56 more times since 10:02"}));
  }
}

TEST(QueuedLog, ADiskThatHangsNeverHoldsTheCallerAndTheQueueStaysBounded) {
  VirtualTime time{At(11, 0, 0)};
  auto owned = std::make_unique<MemoryLogSink>();
  MemoryLogSink& sink = *owned;
  sink.Hold();
  {
    QueuedLog log(time, std::move(owned));
    // The writer takes the first line and hangs in it; everything after waits in the queue.
    const std::string line(100, 'n');
    const int calls = 20000;  // 2 MB of lines, far past the queue's bound
    for (int i = 0; i < calls; ++i) log.Note(line);
    sink.Release();
    log.Flush();
    const auto lines = FileLines(sink.Current());
    EXPECT_LT(lines.size(), static_cast<size_t>(calls));
    // What the writer took before it hung, and the queue behind it.
    EXPECT_LE(lines.size() * (line.size() + 20), 2 * QueuedLog::kMaxQueuedBytes + 200);
    EXPECT_GT(lines.size(), 100u);
    // Later lines say how many were left out when the queue had room again.
    log.Note("after");
    log.Flush();
    const auto after = FileLines(sink.Current());
    ASSERT_GE(after.size(), 2u);
    EXPECT_NE(after[after.size() - 2].find("lines left out here: the log could not keep up"),
              std::string::npos);
    EXPECT_EQ(after.back(), "2024-05-20 11:00:00 after");
  }
}

TEST(QueuedLog, AFolderThatCannotBeWrittenStopsTheLogQuietly) {
  VirtualTime time{At(12, 0, 0)};
  auto owned = std::make_unique<MemoryLogSink>();
  MemoryLogSink& sink = *owned;
  sink.failOpen = true;
  QueuedLog log(time, std::move(owned));
  log.Note("relayhost starts");
  log.Flush();
  EXPECT_TRUE(log.stopped());
  for (int i = 0; i < 1000; ++i) log.Failure("window:alpha", "SetLayeredWindowAttributes failed");
  log.Flush();
  EXPECT_EQ(sink.opens, 1);  // tried once, never again
  EXPECT_EQ(sink.appends, 0);
}

}  // namespace
}  // namespace ssz
