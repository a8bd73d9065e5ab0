/*
 * Checks the text conversions. ToAnsi and FromAnsi convert between UTF-16 text and code page 936
 * (GBK) bytes. The UTF-8 conversion turns malformed bytes into U+FFFD. ReplaceAll substitutes
 * every match.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(CodePage, ChineseRoundTripsThroughGbkBytes) {
  const Text hello = u"亲，欢迎光临！abc";
  const std::string gbk = ToAnsi(hello);
  // 亲 is C7 D7 in GBK; the full-width comma A3 AC.
  ASSERT_GE(gbk.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xC7);
  EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xD7);
  EXPECT_EQ(static_cast<unsigned char>(gbk[2]), 0xA3);
  EXPECT_EQ(static_cast<unsigned char>(gbk[3]), 0xAC);
  // The seven Chinese characters take two bytes each and the three ASCII letters take one each: 7
  // × 2 + 3 = 17 bytes.
  EXPECT_EQ(gbk.size(), 7u * 2 + 3);
  EXPECT_EQ(FromAnsi(gbk), hello);
}

TEST(CodePage, CharacterOutsideTheCodePageIsLostButTheRestSurvives) {
  // U+AC00 (Hangul) and an emoji are not in code page 936.
  const Text mixed = u"前\uAC00后\U0001F600尾";
  const Text back = FromAnsi(ToAnsi(mixed));
  EXPECT_EQ(back.front(), u'前');
  EXPECT_NE(back.find(u"后"), Text::npos);
  EXPECT_EQ(back.back(), u'尾');
  // Only the unmappable characters are lost. What stands in their place is not checked, only that
  // their neighbours survive in order.
  EXPECT_EQ(back.find(u'\uAC00'), Text::npos);
}

TEST(CodePage, EmptyAndPlainAscii) {
  EXPECT_EQ(ToAnsi(u""), "");
  EXPECT_EQ(FromAnsi(""), u"");
  EXPECT_EQ(ToAnsi(u"setup.ini=1"), "setup.ini=1");
}

TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
  EXPECT_EQ(FromUtf8("阿里旺旺"), u"阿里旺旺");
  EXPECT_EQ(ToUtf8(u"接线专员\U0001F600"), "接线专员\xF0\x9F\x98\x80");
  EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
  // A three-byte sequence cut after two bytes gives one U+FFFD for each byte.
  EXPECT_EQ(FromUtf8("\xE6\x8E"), u"\uFFFD\uFFFD");
}

TEST(ReplaceAllTest, ReplacesEveryOccurrence) {
  EXPECT_EQ(ReplaceAll(u"改价 1001 －10－", u"－", u"-"), u"改价 1001 -10-");
  EXPECT_EQ(ReplaceAll(u"a b:c", u" ", u""), u"ab:c");
  // An empty pattern replaces nothing.
  EXPECT_EQ(ReplaceAll(u"abc", u"", u"x"), u"abc");
}

}  // namespace
}  // namespace ssz
