// Buyers who waited too long, and the numbers of the window table.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char16_t kAway[] = u"亲，掌柜暂时不在，请稍候";

class TimeoutScenario : public RelayScenario {
 protected:
  TimeoutScenario() {
    world.OpenRelayConversation();
    editors().timeoutOption = 0;  // 10 minutes
    editors().outtime = kAway;
  }
  // Notes, into snapshots_, the texts the seller's side has typed to `buyer` by h:m:s.
  void SellerTextsAt(int h, int m, int s, Text buyer) {
    auto seen = std::make_shared<std::vector<Text>>();
    On(h, m, s, [this, seen, buyer] { *seen = world.SellerTexts(buyer); });
    snapshots_.push_back(seen);
  }
  std::vector<std::shared_ptr<std::vector<Text>>> snapshots_;
};

TEST_F(TimeoutScenario, ABuyerWhoWaitsIsToldOnceAndHisNextMessageStillGoesOut) {
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_a", u"有货吗"); });
  On(12, 5, 0, [this] { world.PhoneAnswers(u"1001 有的"); });  // does not restart the clock
  SellerTextsAt(12, 10, 59, u"buyer_a");
  SellerTextsAt(12, 11, 10, u"buyer_a");
  SellerTextsAt(12, 29, 59, u"buyer_a");  // the conversation stays open: no second reply
  On(12, 30, 0, [this] { world.BuyerWrites(u"buyer_a", u"还在吗"); });
  ForwardUntil(12, 45, 0);

  EXPECT_THAT(*snapshots_[0], ElementsAre(u"有的"));
  EXPECT_THAT(*snapshots_[1], ElementsAre(u"有的", kAway));
  EXPECT_THAT(*snapshots_[2], ElementsAre(u"有的", kAway));
  // The later message reached the phone, and after ten more silent minutes he was told again.
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:有货吗" + Tag(), u"[1001]buyer_a:还在吗" + Tag()));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"有的", kAway, kAway));
  EXPECT_TRUE(world.IsOpen(world.WindowOf(u"buyer_a")));
}

TEST_F(TimeoutScenario, WithClosingTheConversationIsToldClosedAndItsNumberFreed) {
  editors().closeOnTimeout = true;
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_a", u"有货吗"); });
  On(12, 15, 0, [this] { world.BuyerWrites(u"buyer_c", u"你好"); });
  ForwardUntil(12, 40, 0);

  EXPECT_THAT(world.TextsBy(u"buyer_a", world.seller()), ElementsAre(kAway));
  EXPECT_EQ(world.WindowOf(u"buyer_a"), 0u);
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:有货吗" + Tag(), u"[1001]buyer_c:你好" + Tag()));
  const auto lines = StatusTexts();
  const auto reply = std::find(lines.begin(), lines.end(), u" 发送超时回复语");
  ASSERT_NE(reply, lines.end());
  ASSERT_NE(reply + 1, lines.end());
  EXPECT_EQ(*(reply + 1), u" 关闭超时窗口");
}

TEST_F(TimeoutScenario, WithoutAReplyTextTheConversationIsStillClosedSilently) {
  editors().closeOnTimeout = true;
  editors().outtime.clear();
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_a", u"有货吗"); });
  ForwardUntil(12, 12, 0);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), IsEmpty());
  EXPECT_EQ(world.WindowOf(u"buyer_a"), 0u);
  EXPECT_THAT(StatusTexts(), Contains(u" 关闭超时窗口"));
  EXPECT_THAT(StatusTexts(), ::testing::Not(Contains(u" 发送超时回复语")));
}

TEST_F(TimeoutScenario, AConversationMovesToAFreedRowAndKeepsBothNumbers) {
  editors().closeOnTimeout = true;
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"a"); });  // row 0
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"b"); });  // row 1
  On(12, 5, 0, [this] { world.BuyerWrites(u"buyer_b", u"b again"); });
  // buyer_a times out at 12:11 and is closed; buyer_b, met next, moves to row 0 (1001).
  On(12, 12, 0, [this] { world.PhoneAnswers(u"1001 to b by the new number"); });
  On(12, 12, 30, [this] { world.PhoneAnswers(u"1002 to b by the old number"); });
  ForwardUntil(12, 13, 0);

  EXPECT_EQ(world.WindowOf(u"buyer_a"), 0u);
  EXPECT_THAT(world.SellerTexts(u"buyer_b"),
              ElementsAre(u"to b by the new number", u"to b by the old number"));
}

TEST_F(TimeoutScenario, ConversationLeftUnreadForLongStartsAgainWithoutAReply) {
  // The shutdown box holds the loop for 45 minutes: nobody was looked at meanwhile.
  host.whileBoxOpen = [this] { time.WaitMs(45 * 60 * 1000); };
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_a", u"有货吗"); });
  On(12, 2, 0, [this] { world.PhoneAnswers(u"关机关机"); });
  SellerTextsAt(12, 57, 0, u"buyer_a");
  ForwardUntil(13, 0, 0);

  EXPECT_THAT(*snapshots_[0], IsEmpty());
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(kAway));  // ten minutes after 12:47
}

TEST_F(RelayScenario, TheHundredAndSecondConversationGetsANumberOfItsOwn) {
  world.OpenRelayConversation();
  std::vector<WindowHandle> open;
  for (int i = 0; i < 101; ++i) {
    const std::string name = "buyer_" + std::to_string(i);
    open.push_back(world.OpenConversation(Text(name.begin(), name.end())));
  }
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_x", u"any room?"); });
  PhoneAnswersTo(u"[1102]buyer_x:", u"1102 yes");
  On(12, 0, 30, [this, &open] { world.Close(open[5]); });  // the seller closes number 1006
  On(12, 0, 40, [this] { world.BuyerWrites(u"buyer_y", u"hello?"); });
  // A late answer to the closed conversation's number, and one to a number not given yet.
  On(12, 1, 30, [this] { world.PhoneAnswers(u"1006 late"); });
  On(12, 1, 35, [this] { world.PhoneAnswers(u"1104 nobody"); });
  ForwardUntil(12, 2, 0);

  // Neither newcomer was forwarded under a number that the phone may still answer for
  // somebody else, and every answer reached its own buyer or nobody (the closed one's is
  // reported back as not delivered).
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1102]buyer_x:any room?" + Tag(), u"[1103]buyer_y:hello?" + Tag(),
                          u"回复未送达[1006]：late" + Tag()));
  EXPECT_THAT(world.SellerTexts(u"buyer_x"), ElementsAre(u"yes"));
  EXPECT_THAT(world.SellerTexts(u"buyer_y"), IsEmpty());
  for (const char16_t* other : {u"buyer_0", u"buyer_6", u"buyer_100"})
    EXPECT_THAT(world.SellerTexts(other), IsEmpty()) << ToUtf8(other);
}

TEST_F(RelayScenario, AConversationClosedWhileTypedIntoDoesNotEndThePass) {
  world.OpenRelayConversation();
  On(12, 0, 10, [this] {
    world.BuyerWrites(u"buyer_a", u"first");
    world.BuyerWrites(u"buyer_b", u"second");
  });
  // buyer_a leaves while the relay is still typing his forward into the relay conversation.
  std::map<Text, int64_t> heardAt;
  world.OnPhoneReceives([this, &heardAt](const Text& text) {
    heardAt.emplace(text.substr(0, 14), time.ElapsedMs());
    if (text.rfind(u"[1001]buyer_a:", 0) == 0) world.Close(world.WindowOf(u"buyer_a"));
  });
  ForwardUntil(12, 1, 0);
  ASSERT_TRUE(heardAt.contains(u"[1001]buyer_a:"));
  ASSERT_TRUE(heardAt.contains(u"[1002]buyer_b:"));
  // buyer_b is served in the same pass, not one pass (3 s) later.
  EXPECT_LT(heardAt[u"[1002]buyer_b:"] - heardAt[u"[1001]buyer_a:"], 2000);
}

}  // namespace
}  // namespace ssz
