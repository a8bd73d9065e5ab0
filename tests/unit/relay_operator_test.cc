// What the seller writes on the phone: replies, phrases and the remote shutdown.
#include <gmock/gmock.h>

#include <algorithm>

#include "relay/operator_commands.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class OperatorScenario : public RelayScenario {
 protected:
  OperatorScenario() { world.OpenRelayConversation(); }
  // buyer_a (1001) writes at 12:00:10, buyer_b (1002) at 12:00:20: buyer_b is served last.
  void TwoBuyersWrite() {
    On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"a?"); });
    On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"b?"); });
  }
  // The phone's replies, one every ten seconds from 12:01:00.
  void PhoneWrites(std::vector<Text> replies) {
    int second = 60;
    for (Text& reply : replies) {
      On(12, second / 60, second % 60, [this, reply] { world.PhoneAnswers(reply); });
      second += 10;
    }
  }
};

TEST_F(OperatorScenario, NumberedRepliesReachTheirBuyerAndNoOtherOne) {
  TwoBuyersWrite();
  PhoneWrites({u"1001 你好", u"一 您好", u"1001  两个空格", u"1003 没有这个人", u"一十十一 太大",
               u"0999 太小"});
  ForwardUntil(12, 3, 0);

  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"你好", u"您好", u" 两个空格"));
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), IsEmpty());
  EXPECT_EQ(StatusTexts().back(), u" buyer_b 来访");  // replies write no status line
}

TEST_F(OperatorScenario, RepliesWithoutAUsableNumberGoToTheBuyerServedLast) {
  editors().s2long = u"hi----您好，有什么可以帮您？\r\nbye----谢谢惠顾\\n欢迎再来\r\n";
  TwoBuyersWrite();
  PhoneWrites({u"101 三位数", u"10011 五位数", u"十 零号", u"改价 1101 -10", u"hi", u"Hi", u"bye",
               u"改价改价 "});
  ForwardUntil(12, 3, 0);

  EXPECT_THAT(world.SellerTexts(u"buyer_b"),
              ElementsAre(u"101 三位数", u"10011 五位数", u"十 零号", u"改价 1101 -10",
                          u"您好，有什么可以帮您？", u"Hi", u"谢谢惠顾\r\n欢迎再来", u"改价改价 "));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), IsEmpty());
  EXPECT_TRUE(settings.values.empty());
  const auto lines = StatusTexts();
  EXPECT_THAT(std::vector<Text>(lines.end() - 3, lines.end()),
              ElementsAre(u" 转发自设短语给旺旺", u" 转发信息给旺旺", u" 转发自设短语给旺旺"));
}

TEST_F(OperatorScenario, AReplyThatArrivesWhileAForwardIsTypedIsStillCarriedOut) {
  // Both buyers write at once, so one pass types their two forwards one after the other;
  // the phone answers the first while the second is still in the relay's input box.
  On(12, 0, 10, [this] {
    world.BuyerWrites(u"buyer_a", u"有货吗");
    world.BuyerWrites(u"buyer_b", u"b?");
  });
  bool answered = false;
  world.OnPhoneReceives([this, &answered](const Text& text) {
    if (answered || text.rfind(u"[1001]", 0) != 0) return;
    answered = true;
    time.After(300, [this] { world.PhoneAnswers(u"1001 有的"); });
  });
  ForwardUntil(12, 1, 0);

  // The reply stands above the second forward in the relay conversation...
  std::vector<Text> relayTexts;
  for (const ChatMessage& m : world.Messages(ChatWorld::kRelayAccount))
    relayTexts.push_back(m.text);
  const auto reply = std::find(relayTexts.begin(), relayTexts.end(), u"1001 有的");
  const auto second = std::find_if(relayTexts.begin(), relayTexts.end(),
                                   [](const Text& t) { return t.rfind(u"[1002]", 0) == 0; });
  ASSERT_NE(reply, relayTexts.end());
  ASSERT_NE(second, relayTexts.end());
  EXPECT_LT(reply, second);
  // ...and still reaches its buyer, once.
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"有的"));
}

TEST_F(OperatorScenario, RepliesBeforeAnyBuyerWasServedAreDropped) {
  world.OpenConversation(u"buyer_a");  // open at the start: taken in, not served
  PhoneWrites({u"hello", u"1001 hi"});
  ForwardUntil(12, 2, 0);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"hi"));
  EXPECT_THAT(StatusTexts(), ElementsAre(u" 程序开始运行", u" 发送测试信息"));
}

TEST_F(OperatorScenario, EchoedRelayTextIsNoCommand) {
  TwoBuyersWrite();
  PhoneWrites({u"[1001]buyer_a:改价 1001 -10->A12345+shop->B0+0"});
  ForwardUntil(12, 2, 0);
  EXPECT_TRUE(settings.values.empty());
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), IsEmpty());  // an empty text sends nothing
  EXPECT_EQ(StatusTexts().back(), u" 转发信息给旺旺");
}

TEST_F(OperatorScenario, ShutdownFromThePhoneRunsOnceAndIsNotTypedToABuyer) {
  TwoBuyersWrite();
  PhoneWrites({u"关机关机"});
  // No seller line follows in the relay conversation: the command stays in every read.
  ForwardUntil(12, 5, 0);

  EXPECT_THAT(host.programs,
              ElementsAre(u"cmd.exe /c Shutdown.exe -s -t 60", u"cmd.exe /c Shutdown.exe -a"));
  EXPECT_THAT(host.boxes, ElementsAre(u"取消关机？"));
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), IsEmpty());
}

TEST_F(OperatorScenario, BuyersCannotShutTheComputerDown) {
  // A buyer writes the command in his conversation (the relay account's name on the page
  // too), and a buyer whose nickname holds the relay account's name writes it as well.
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"接线专员 关机关机"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"接线专员2", u"关机关机"); });
  On(12, 0, 30, [this] { world.Write(u"buyer_a", u"接线专员", u"关机关机"); });
  ForwardUntil(12, 1, 0);

  EXPECT_THAT(host.programs, IsEmpty());
  EXPECT_THAT(host.boxes, IsEmpty());
  // Both are simply buyers whose messages go to the phone.
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"[1001]buyer_a:接线专员 关机关机" + Tag(),
                                                 u"[1002]接线专员2:关机关机" + Tag()));
}

TEST(OperatorCommands, NumberWordNamesARowInEitherFormat) {
  const struct {
    const char16_t* word;
    std::optional<int> row;
  } cases[] = {
      {u"1001", 0},
      {u"1101", 100},
      {u"一", 0},
      {u"一十", 9},
      {u"一一", 10},
      {u"一十十一", 1000},
      {u"0999", -2},
      {u"十", std::nullopt},
      {u"101", std::nullopt},
      {u"10011", std::nullopt},
      {u"１００１", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RowOfNumberWord(c.word), c.row) << ToUtf8(c.word);
  EXPECT_GT(*RowOfNumberWord(Text(40, u'九')), 100);  // far out of range, no overflow
}

}  // namespace
}  // namespace ssz
