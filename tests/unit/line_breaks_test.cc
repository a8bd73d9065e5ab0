/*
 * Checks that EncodeLineBreaks turns a multi-line text into one line that DecodeLineBreaks gives
 * back exactly, and that older values stored without encoding decode unchanged.
 */
#include "settings/line_breaks.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(LineBreaks, MultiLineTextsSurviveAsOneLine) {
  const Text texts[] = {u"亲，您好\r\n欢迎光临", u"a\r\n\r\nb", u"C:\\path\\new\r\n",
                        u"\\n literal", u""};
  for (const Text& t : texts) {
    const Text stored = EncodeLineBreaks(t);
    // The stored form holds neither CR nor LF, yet the round trip restores the text, a literal
    // backslash-n included.
    EXPECT_EQ(stored.find_first_of(u"\r\n"), Text::npos) << ToUtf8(stored);
    EXPECT_EQ(DecodeLineBreaks(stored), t) << ToUtf8(t);
  }
}

TEST(LineBreaks, LoneBreaksBecomeCrLf) {
  EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(u"a\nb\rc")), u"a\r\nb\r\nc");
}

TEST(LineBreaks, OldOneLineValuesReadUnchanged) {
  // Values stored before line breaks were encoded: a lone backslash stays itself.
  for (const Text& old : {Text(u"满99包邮"), Text(u"D:\\货单"), Text(u"a\\b"), Text(u"end\\")})
    EXPECT_EQ(DecodeLineBreaks(old), old) << ToUtf8(old);
}

}  // namespace
}  // namespace ssz
