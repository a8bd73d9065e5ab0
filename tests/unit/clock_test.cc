/*
 * Checks the calendar helpers. MinuteNumber counts whole minutes from 1970-01-01 00:00 and drops
 * the seconds, so 00:01:30 is minute 1. It includes leap days and carries across year ends.
 * IsValid rejects impossible dates and hours, and LongTimeText leaves the hour unpadded but pads
 * minutes and seconds to two digits.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(Clock, MinuteNumberCountsCalendarMinutes) {
  const LocalTime a{2026, 12, 31, 23, 59, 59};
  const LocalTime b{2027, 1, 1, 0, 0, 0};
  EXPECT_EQ(MinuteNumber(b) - MinuteNumber(a), 1);
  // 2012 is a leap year, so Feb 28 and Mar 1 are two days apart.
  EXPECT_EQ(MinuteNumber({2012, 3, 1, 0, 0, 0}) - MinuteNumber({2012, 2, 28, 0, 0, 0}), 2 * 1440);
  EXPECT_EQ(MinuteNumber({1970, 1, 1, 0, 1, 30}), 1);
}

TEST(Clock, ValidityAndLongTime) {
  EXPECT_TRUE(IsValid({2012, 2, 29, 23, 59, 59}));
  EXPECT_FALSE(IsValid({2013, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2013, 1, 1, 24, 0, 0}));
  EXPECT_EQ(LongTimeText({2026, 1, 1, 9, 3, 7}), u"9:03:07");
  EXPECT_EQ(LongTimeText({2026, 1, 1, 14, 3, 27}), u"14:03:27");
}

}  // namespace
}  // namespace ssz
