#include "chatclient/header_time.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(HeaderTime, AcceptedShapes) {
  const struct {
    Text text;
    LocalTime time;
  } cases[] = {
      {u"2026年05月03日10:22:10", {2026, 5, 3, 10, 22, 10}},
      {u"2026年5月3日 9:05", {2026, 5, 3, 9, 5, 0}},
      {u"2012-05-03 10:22:10", {2012, 5, 3, 10, 22, 10}},
      {u"2012-5-3 10:22", {2012, 5, 3, 10, 22, 0}},
      {u"2012/05/03 23:59:59", {2012, 5, 3, 23, 59, 59}},
      {u" 2012-05-03   0:00:00 ", {2012, 5, 3, 0, 0, 0}},
      {u"2024-02-29 12:00", {2024, 2, 29, 12, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto time = ParseHeaderTime(c.text);
    ASSERT_TRUE(time) << ToUtf8(c.text);
    EXPECT_EQ(*time, c.time) << ToUtf8(c.text);
  }
}

TEST(HeaderTime, RejectedTexts) {
  for (TextView text : {
           u"",                      // nothing
           u"10:22:10",              // a time of day alone: the scan puts today in front
           u"2012-05-03",            // a date alone
           u"2026年05月03日",        // the same with the prefix only
           u"2012-05-0310:22:10",    // digits run together
           u"2012-05/03 10:22",      // mixed separators
           u"12-05-03 10:22",        // a two-digit year
           u"2012-05-03 10:22:",     // seconds missing after ":"
           u"2012-05-03 10:22:10x",  // trailing text
           u"2012-05-03 10.22.10",   // another time separator
           u"2012-13-01 10:00",      // no month 13
           u"2023-02-29 10:00",      // no leap day that year
           u"2012-05-03 24:00:00",   // no hour 24
           u"2012-05-03 10:60",      // no minute 60
           u"2026年12月12日2012-05-03 10:22:10",
       })
    EXPECT_FALSE(ParseHeaderTime(text)) << ToUtf8(text);
}

TEST(HeaderTime, TimeOfDayIsTheDateInFrontRead) {
  const LocalTime day{2026, 12, 12, 0, 0, 0};
  for (TextView text : {u"10:22:10", u"9:05", u" 23:59:59 ", u"0:0:0", u"24:00:00", u"10:22:",
                        u"10", u"", u"2026-12-12 10:22:10", u"10:22:10x"}) {
    EXPECT_EQ(ParseTimeOfDay(text, day), ParseHeaderTime(u"2026年12月12日" + Text(text)))
        << ToUtf8(text);
  }
  EXPECT_EQ(ParseTimeOfDay(u"10:22:10", day), (LocalTime{2026, 12, 12, 10, 22, 10}));
}

}  // namespace
}  // namespace ssz
