/*
 * Checks the number readers and the question matcher. DigitNumber accepts only ASCII digits.
 * ChineseNumber reads each character as one decimal digit, with 十 standing for zero. ChineseId
 * writes numbers the same way. MatchScore rates a question against a stored one.
 */
#include "relay/text_match.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ssz {
namespace {

TEST(TextMatch, DigitNumber) {
  const struct {
    Text text;
    double value;
  } cases[] = {
      {u"1001", 1001}, {u"0999", 999}, {u"0000", 0},     {u"12a4", 0},
      {u"12 4", 0},    {u"", 0},       {u"１００１", 0},
  };
  // Any non-digit, full-width digit or empty text gives 0, so a result of 0 cannot tell "0000"
  // from unreadable text.
  for (const auto& c : cases) EXPECT_EQ(DigitNumber(c.text), c.value) << ToUtf8(c.text);
}

TEST(TextMatch, ChineseNumberReadsDigitByDigit) {
  const struct {
    Text text;
    double value;
  } cases[] = {
      {u"一", 1}, {u"一十", 10}, {u"十一", 1}, {u"二十三", 203}, {u"一十十一", 1001},
      {u"十", 0}, {u"一零", 0},  {u"1001", 0}, {u"", 0},
  };
  // 十 is the digit 0 here, so 二十三 reads 2, 0, 3 = 203 and 十一 reads 0, 1 = 1. Any character outside
  // the digit set, such as 零 or an ASCII digit, gives 0.
  for (const auto& c : cases) EXPECT_EQ(ChineseNumber(c.text), c.value) << ToUtf8(c.text);
}

TEST(TextMatch, LongNumbersAreTheNumberTheDigitsWrite) {
  // Past 2^53 a digit-by-digit sum drifts from the written number; these two would.
  EXPECT_EQ(DigitNumber(u"12345678901234567890"), 12345678901234567890.0);
  EXPECT_EQ(DigitNumber(u"1231515877783621384575"), 1231515877783621384575.0);
  EXPECT_EQ(ChineseNumber(u"一二三四五六七八九十一二三四五六七八九十"), 12345678901234567890.0);
  EXPECT_EQ(DigitNumber(Text(400, u'9')), HUGE_VAL);  // past the largest double: no failure
}

TEST(TextMatch, MatchScore) {
  const struct {
    Text q, m;
    double score;
  } cases[] = {
      {u"包邮吗", u"包邮吗", 1.0},
      {u"包邮吗", u"请问包邮吗", 0.75},
      {u"怎么发货", u"什么时候发货", 0.6},
      {u"发货", u"什么时候发货", 0.5},
      {u"aaaa", u"a", 1.6},
      {u"abc", u"ABC", 0},
      {u"", u"abc", 0},
      {u"abc", u"", 0},
      {u"包邮", u"包邮吗", 0.8},
  };
  // The score is case-sensitive and is 0 when either side is empty. It is not capped at 1, as the
  // repeated question against "a" shows with 1.6.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(MatchScore(c.q, c.m), c.score) << ToUtf8(c.q) << " / " << ToUtf8(c.m);
  EXPECT_GE(MatchScore(u"包邮", u"包邮吗"), 0.8);  // the answering threshold holds exactly
}

TEST(TextMatch, ChineseIdWritesZeroAsShi) {
  const struct {
    int n;
    Text id;
  } cases[] = {
      {1, u"一"}, {10, u"一十"}, {11, u"一一"}, {20, u"二十"}, {100, u"一十十"}, {101, u"一十一"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChineseId(c.n), c.id) << c.n;
    // Reading each id back gives its number, so ChineseId and ChineseNumber undo each other for
    // these positive values.
    EXPECT_EQ(ChineseNumber(ChineseId(c.n)), c.n);
  }
  EXPECT_EQ(ChineseId(0), u"十");
  EXPECT_EQ(ChineseId(-1), u"");
}

}  // namespace
}  // namespace ssz
