#include "relay/window_table.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

const LocalTime kNoon{2024, 5, 20, 12, 0, 0};

TEST(WindowTable, WindowIdInBothFormats) {
  const struct {
    int row;
    const char16_t* digits;
    const char16_t* chinese;
  } cases[] = {
      {0, u"1001", u"一"},       {2, u"1003", u"三"},       {9, u"1010", u"一十"},
      {10, u"1011", u"一一"},    {19, u"1020", u"二十"},    {99, u"1100", u"一十十"},
      {100, u"1101", u"一十一"}, {101, u"1102", u"一十二"}, {8998, u"9999", u"八九九九"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowId(c.row, false), c.digits);
    EXPECT_EQ(WindowId(c.row, true), c.chinese);
  }
}

TEST(WindowTable, ConversationsKeepTheirRowsAndTakeTheLowestFreeOne) {
  WindowTable table;
  auto all = [](WindowHandle) { return true; };
  EXPECT_EQ(table.Lookup(0xA, kNoon, all), 0);
  EXPECT_EQ(table.Lookup(0xB, kNoon, all), 1);
  EXPECT_EQ(table.Lookup(0xA, kNoon, all), 0);
  table.Clear(0);
  EXPECT_EQ(table.WindowOf(0), 0u);
  EXPECT_EQ(table.Lookup(0xB, kNoon, all), 0);  // moves to the freed row
  EXPECT_EQ(table.WindowOf(1), 0xBu);           // and keeps the old one
  EXPECT_EQ(table.WindowOf(101), 0u);
  EXPECT_EQ(table.WindowOf(-1), 0u);
}

TEST(WindowTable, BeyondTheFirst101ANewcomerGetsANumberNeverGivenBefore) {
  WindowTable table;
  auto all = [](WindowHandle) { return true; };
  for (int r = 0; r < WindowTable::kFirstRows; ++r) table.Lookup(0x100 + r, kNoon, all);
  auto fiveClosed = [](WindowHandle w) { return w != 0x105; };
  // Row 5's conversation is gone and long quiet, but its number may still be answered.
  const LocalTime later{2024, 5, 20, 14, 0, 0};
  EXPECT_EQ(table.Lookup(0x999, later, fiveClosed), 101);
  EXPECT_EQ(table.Lookup(0x998, later, fiveClosed), 102);
  EXPECT_EQ(table.Rows(), 103);
  EXPECT_EQ(table.WindowOf(5), 0x105u);
  EXPECT_EQ(table.Lookup(0x999, later, fiveClosed), 101);
  // A row freed by a timeout close is the lowest free one again, for a newcomer or for a
  // conversation listed later (which keeps its old row too).
  table.Clear(7);
  EXPECT_EQ(table.Lookup(0x998, later, fiveClosed), 7);
  EXPECT_EQ(table.WindowOf(102), 0x998u);
  EXPECT_EQ(table.Lookup(0x997, later, fiveClosed), 103);
}

TEST(WindowTable, FullTableTakesOverTheLongestIdleRowOfAClosedConversation) {
  WindowTable table;
  auto all = [](WindowHandle) { return true; };
  for (int r = 0; r < WindowTable::kMostRows; ++r)
    table.Lookup(0x10000 + r, LocalTime{2024, 5, 20, 12, r % 60, 0}, all);
  EXPECT_EQ(table.Lookup(0x999, kNoon, all), std::nullopt);
  EXPECT_EQ(table.Rows(), WindowTable::kMostRows);
  // Rows 3 (12:03) and 70 (12:10) are closed: row 70 idles since 12:10, row 3 since 12:03.
  auto closed = [](WindowHandle w) { return w != 0x10003 && w != 0x10000 + 70; };
  const LocalTime later{2024, 5, 20, 12, 30, 0};
  EXPECT_EQ(table.Lookup(0x999, later, closed), 3);
  EXPECT_EQ(table.WindowOf(3), 0x999u);
}

TEST(WindowTable, FullTableHoldsAClosedConversationsRowWhileThePhoneMayStillAnswerIt) {
  WindowTable table;
  auto all = [](WindowHandle) { return true; };
  for (int r = 0; r < WindowTable::kMostRows; ++r) table.Lookup(0x10000 + r, kNoon, all);
  table.Stamp(5, LocalTime{2024, 5, 20, 12, 10, 0});  // a forward at 12:10
  auto fiveClosed = [](WindowHandle w) { return w != 0x10005; };
  // Nine minutes after its last forward the number may still be answered...
  EXPECT_EQ(table.Lookup(0x998, LocalTime{2024, 5, 20, 12, 17, 0}, fiveClosed), std::nullopt);
  EXPECT_EQ(table.Lookup(0x999, LocalTime{2024, 5, 20, 12, 19, 59}, fiveClosed), std::nullopt);
  EXPECT_EQ(table.WindowOf(5), 0x10005u);
  // ...ten minutes after, the row is free for whoever asks first.
  EXPECT_EQ(table.Lookup(0x999, LocalTime{2024, 5, 20, 12, 20, 0}, fiveClosed), 5);
  EXPECT_EQ(table.Lookup(0x998, LocalTime{2024, 5, 20, 12, 20, 0}, fiveClosed), std::nullopt);
}

TEST(WindowTable, ANewcomerWaitsForAHeldRowAtMostAMinute) {
  WindowTable table;
  auto all = [](WindowHandle) { return true; };
  for (int r = 0; r < WindowTable::kMostRows; ++r) table.Lookup(0x10000 + r, kNoon, all);
  auto fiveClosed = [](WindowHandle w) { return w != 0x10005; };
  const LocalTime t1{2024, 5, 20, 12, 1, 0}, t1End{2024, 5, 20, 12, 1, 59},
      t2{2024, 5, 20, 12, 2, 0};
  EXPECT_EQ(table.Lookup(0x999, t1, fiveClosed), std::nullopt);  // waits from 12:01
  EXPECT_EQ(table.Lookup(0x999, t1End, fiveClosed), std::nullopt);
  EXPECT_EQ(table.Lookup(0x999, t2, fiveClosed), 5);  // a minute: takes the held row
  EXPECT_EQ(table.Lookup(0x999, t2, fiveClosed), 5);
}

TEST(WindowTable, StampEndsTheMark) {
  WindowTable table;
  table.Lookup(0xA, kNoon, [](WindowHandle) { return true; });
  table.Mark(0);
  EXPECT_TRUE(table.Marked(0));
  table.Stamp(0, LocalTime{2024, 5, 20, 12, 5, 0});
  EXPECT_FALSE(table.Marked(0));
  EXPECT_EQ(table.TimeOf(0)->minute, 5);
}

}  // namespace
}  // namespace ssz
