// The phone's "1002?": a conversation's last lines as its history shows them, sent to the phone
// and never typed to a buyer.
#include <gmock/gmock.h>

#include "relay/recent_lines.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;

class RecentLinesScenario : public RelayScenario {
 protected:
  RecentLinesScenario() { world.OpenRelayConversation(); }
};

const Text kLongMessage =
    u"这件衣服有没有大一号的，我平时穿XL，肩宽四十五厘米，胸围一百零五厘米，腰围九十厘米，"
    u"衣长要七十厘米左右，请问哪个码合适";

// The three commands differ in form only: a plain "?", blanks with a full-width "？", and a
// full-width "？" alone. Each answer's head repeats the number word as the phone typed it, so two
// answers start "[1001]" and one starts "[一]".
TEST_F(RecentLinesScenario, TheLastFiveLinesOfBothSidesReachThePhoneInEveryFormOfTheCommand) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"你好"); });
  On(12, 0, 20, [this] { world.SellerWrites(u"buyer_a", u"在的亲"); });
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_a", u"这件有M码吗"); });
  On(12, 0, 40, [this] { world.SellerWrites(u"buyer_a", u"有的->A1+x"); });
  On(12, 0, 50, [this] { world.BuyerWrites(u"buyer_a", kLongMessage); });
  // An empty buyer message is a picture, and its line reads "表情".
  On(12, 0, 55, [this] { world.BuyerWrites(u"buyer_a", u""); });  // a picture only
  On(12, 1, 0, [this] { world.PhoneAnswers(u"1001?"); });
  On(12, 1, 10, [this] { world.PhoneAnswers(u" 一？ "); });
  On(12, 1, 20, [this] { world.PhoneAnswers(u"1001？"); });
  ForwardUntil(12, 1, 40);

  // Only the last five lines are kept, so the 12:00:10 greeting falls out. The long line has 60
  // characters in all: its 17-character head, 42 of the message and the ellipsis. The seller's
  // "->" is shown as "→".
  const Text lines =
      u" 最近5句：\r\n"
      u"12:00:20 seller_b:在的亲\r\n"
      u"12:00:30 buyer_a:这件有M码吗\r\n"
      u"12:00:40 seller_b:有的→A1+x\r\n"
      u"12:00:50 buyer_a:" +
      kLongMessage.substr(0, 60 - 17 - 1) + u"…\r\n" + u"12:00:55 buyer_a:表情";
  EXPECT_THAT(PhoneTextsStarting(u"[1001]buyer_a 最近"),
              ElementsAre(u"[1001]buyer_a" + lines + Tag(), u"[1001]buyer_a" + lines + Tag()));
  EXPECT_THAT(PhoneTextsStarting(u"[一]buyer_a 最近"), ElementsAre(u"[一]buyer_a" + lines + Tag()));
  // The seller's lines are still only the two typed at 12:00:20 and 12:00:40, so none of the three
  // commands reached buyer_a.
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"在的亲", u"有的->A1+x"));
  EXPECT_THAT(StatusTexts(), ::testing::Contains(u" 发送聊天记录给手机"));
}

// 1002 was served, and its window was then closed; 1003 was never handed out. Both get the same
// notice.
TEST_F(RecentLinesScenario, ANumberWithoutAnOpenConversationIsToldSoAndNothingIsTyped) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"你好"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"在吗"); });
  On(12, 0, 30, [this] { world.Close(world.WindowOf(u"buyer_b")); });
  On(12, 0, 40, [this] {
    world.PhoneAnswers(u"1002?");  // closed
    world.PhoneAnswers(u"1003?");  // never given
  });
  ForwardUntil(12, 1, 0);

  EXPECT_THAT(PhoneTextsStarting(u"回复未送达"),
              ElementsAre(u"回复未送达[1002]：?（这个号码没有打开的对话）" + Tag(),
                          u"回复未送达[1003]：?（这个号码没有打开的对话）" + Tag()));
  EXPECT_TRUE(world.SellerTexts(u"buyer_a").empty());
  EXPECT_TRUE(world.SellerTexts(u"buyer_b").empty());
}

TEST(RecentLines, TheCommandIsANumberAndAQuestionMarkWithBlanksAroundOnly) {
  const std::vector<std::pair<Text, std::optional<Text>>> cases = {
      {u"1002?", u"1002"},        {u"1002？", u"1002"},      {u" 一? ", u"一"},
      {u"\u30001101？", u"1101"}, {u"1002 ?", std::nullopt}, {u"?", std::nullopt},
      {u"102?", std::nullopt},    {u"1002#", std::nullopt},  {u"好吗?", std::nullopt},
      {u"1002?x", std::nullopt},
  };
  // The found word is converted to Text so that it can be compared with the expected optional.
  for (const auto& [command, word] : cases) {
    const auto found = RecentLinesNumberWord(command);
    EXPECT_EQ(found ? std::optional<Text>(Text(*found)) : std::nullopt, word) << ToUtf8(command);
  }
}

TEST(RecentLines, ALineIsCutWithoutSplittingACharacterAndNamesStayOnOneLine) {
  const Text emoji = u"\U0001F600";  // two code units
  // "12:00:50 b:" is 11 characters: 47 of the message fill the line to 58, the emoji would
  // take the 59th and 60th.
  const Text message = Text(47, u'x') + emoji + u"yyy";
  const Text tail = u"lead|b(120050):" + message + u"|a\r\nb(120051):ok";
  EXPECT_EQ(RecentLinesText(u"1001", u"a\r\nb", tail),
            u"[1001]a??b 最近2句：\r\n12:00:50 b:" + Text(47, u'x') + u"…\r\n12:00:51 a??b:ok");
  // A tail without entries is answered with the no-history notice.
  EXPECT_EQ(RecentLinesText(u"1001", u"b", u"|"), u"[1001]b 最近15分钟没有聊天记录");
}

}  // namespace
}  // namespace ssz
