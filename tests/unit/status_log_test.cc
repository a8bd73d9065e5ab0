/*
 * Checks the status log on a virtual clock: lines come newest first, each with an H:MM:SS stamp;
 * the change callback runs on each Add and on Start; only the newest kMaxLines lines are kept.
 */
#include "relay/status_log.h"

#include <gtest/gtest.h>

#include "chatworld/virtual_time.h"

namespace ssz {
namespace {

TEST(StatusLog, NewestLineFirstEachWithItsTime) {
  VirtualTime time(LocalTime{2024, 5, 20, 9, 3, 27});
  StatusLog log(time);
  int changes = 0;
  log.OnChange([&] { ++changes; });
  log.Add(u" 转发消息给手机");  // replaced by the start
  log.Start();
  // 61 s past 9:03:27 stamps 9:04:28, with no leading zero on the hour.
  time.WaitMs(61000);
  log.Add(u" 转发消息给手机");
  EXPECT_EQ(log.text(), u"9:04:28 转发消息给手机\r\n9:03:27 程序开始运行\r\n");
  // The Add made before Start still counts as a change, so Add, Start and Add give three.
  EXPECT_EQ(changes, 3);
}

TEST(StatusLog, KeepsTheNewestLinesOnly) {
  VirtualTime time(LocalTime{2024, 5, 20, 9, 0, 0});
  StatusLog log(time);
  log.Start();
  for (size_t i = 0; i < StatusLog::kMaxLines + 10; ++i) log.Add(u" x");
  const Text& text = log.text();
  size_t lines = 0;
  for (size_t at = text.find(u"\r\n"); at != Text::npos; at = text.find(u"\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, StatusLog::kMaxLines);
  // The last Add sits on top: "9:00:00 x" and then the CR of its line break make the first ten
  // characters.
  EXPECT_EQ(text.substr(0, 10), u"9:00:00 x\r");
  EXPECT_EQ(text.find(u"程序开始运行"), Text::npos);  // the oldest line went first
}

}  // namespace
}  // namespace ssz
