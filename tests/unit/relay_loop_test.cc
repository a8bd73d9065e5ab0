// The relay loop as the seller sees it: start, test message, passes, stop.
#include <gmock/gmock.h>

#include "relay/frame_title.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(RelayScenario, BuyerMessageGoesToThePhoneAndTheAnswerComesBack) {
  world.OpenRelayConversation();
  PhoneAnswersTo(u"[1001]buyer_a:hello", u"1001 yes");
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"hello"); });

  ForwardUntil(12, 1, 0);

  EXPECT_THAT(world.QqInbox(u"12345"), ElementsAre(TestMessage() + u"->A12345+shop->B0+0",
                                                   u"[1001]buyer_a:hello->A12345+shop->B0+0"));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"yes"));
  EXPECT_THAT(StatusTexts(), ElementsAre(u" 程序开始运行", u" 发送测试信息", u" 转发消息给手机",
                                         u" buyer_a 来访"));
  EXPECT_EQ(host.goHomes, 1);
  EXPECT_FALSE(host.running);
  EXPECT_THAT(host.boxes, IsEmpty());
}

TEST_F(RelayScenario, StartSendsTheTestMessageFirstAndLogsIt) {
  world.OpenRelayConversation();
  ForwardUntil(12, 0, 5);

  EXPECT_THAT(world.SellerTexts(u"接线专员"), ElementsAre(TestMessage() + u"->A12345+shop->B0+0"));
  // The start line replaced whatever the log held; the test message stands on top of it.
  EXPECT_EQ(status.text(), u"12:00:00 发送测试信息\r\n12:00:00 程序开始运行\r\n");
}

TEST_F(RelayScenario, RouteTagIsTakenAtTheStartOnly) {
  editors() = RelayConfig{};
  editors().qq = u"12345";
  editors().fx = u"20001";
  editors().fxNick = u"me";
  world.OpenRelayConversation();
  On(12, 0, 10, [this] {
    editors().qqNick = u"changed";
    world.BuyerWrites(u"buyer_a", u"hi");
  });
  ForwardUntil(12, 0, 30);

  EXPECT_THAT(world.FetionInbox(u"20001"), ElementsAre(TestMessage() + u"->A12345+->B20001+me",
                                                       u"[1001]buyer_a:hi->A12345+->B20001+me"));
  EXPECT_EQ(world.QqInbox(u"12345").size(), 2u);
}

TEST_F(RelayScenario, FirstPassTakesInWhatTheConversationsAlreadyShow) {
  editors().hello1 = u"欢迎光临";
  // Before forwarding starts: buyer_a asked something and the phone sent a reply.
  world.BuyerWrites(u"buyer_a", u"old question");
  time.WaitMs(30 * 1000);
  world.PhoneAnswers(u"1001 old reply");
  time.WaitMs(90 * 1000);
  world.BringToFront(world.WindowOf(u"接线专员"));
  On(12, 2, 20, [this] { world.BuyerWrites(u"buyer_a", u"new question"); });

  ForwardUntil(12, 3, 0);

  // Nothing old reached the phone or the buyer; the buyer was there at the start, so he is
  // not greeted; his new message is forwarded.
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"[1001]buyer_a:new question" + Tag()));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), IsEmpty());
}

TEST_F(RelayScenario, ConversationMetBeforeTheRelayIsTakenInLikeAnyOther) {
  // buyer_c is read before the seller's account is known: what he wrote before the start
  // stays off the phone all the same, and what he writes later goes to it.
  world.BuyerWrites(u"buyer_c", u"earlier");
  world.OpenRelayConversation();
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_c", u"later"); });
  ForwardUntil(12, 0, 30);
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"[1001]buyer_c:later" + Tag()));
}

TEST_F(RelayScenario, WithoutTheRelayConversationTheLoopEndsAfterTheFirstPass) {
  world.OpenMainWindow();
  world.OpenConversation(u"buyer_a");
  ForwardUntil(12, 5, 0);

  EXPECT_THAT(host.boxes,
              ElementsAre(u"没有找到转发窗口,请确认:\r\n\r\n1）已经关闭“客服工作台”\r\n"
                          u"2）已经打开“接线专员”消息窗口\r\n\r\n如果亲很迷茫，请查看帮助文件！"));
  EXPECT_EQ(time.ElapsedMs(), 0);  // the first pass ends without a wait
  EXPECT_EQ(host.goHomes, 1);
}

TEST_F(RelayScenario, RelayConversationClosedLaterKeepsTextsUntilItIsBack) {
  const WindowHandle relay = world.OpenRelayConversation();
  On(12, 0, 10, [this, relay] { world.Close(relay); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_a", u"lost"); });
  On(12, 1, 0, [this] { world.OpenRelayConversation(); });
  On(12, 1, 10, [this] { world.BuyerWrites(u"buyer_a", u"found"); });
  ForwardUntil(12, 2, 0);
  EXPECT_THAT(host.boxes, IsEmpty());  // met once: the loop keeps running
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:lost" + Tag(), u"[1001]buyer_a:found" + Tag()));
}

TEST_F(RelayScenario, WithoutAnyNumberTheLoopEnds) {
  world.OpenRelayConversation();
  editors().qq.clear();
  ForwardUntil(12, 5, 0);
  EXPECT_THAT(host.boxes, ElementsAre(u"请设置转发QQ号码和昵称！"));
  EXPECT_THAT(world.PhoneTexts(), IsEmpty());
  EXPECT_EQ(host.goHomes, 1);
}

TEST_F(RelayScenario, ClearingBothNumbersWhileRunningEndsTheLoopAtTheNextPass) {
  world.OpenRelayConversation();
  On(12, 0, 20, [this] { editors().qq.clear(); });
  ForwardUntil(12, 5, 0);
  EXPECT_THAT(host.boxes, ElementsAre(u"请设置转发QQ号码和昵称！"));
  EXPECT_LT(time.ElapsedMs(), 24000);
  EXPECT_EQ(host.goHomes, 1);
}

TEST_F(RelayScenario, StopPressedDuringTheWaitEndsTheLoopAtTheNextPass) {
  world.OpenRelayConversation();
  On(12, 0, 11, [this] { world.BuyerWrites(u"buyer_a", u"too late"); });
  ForwardUntil(12, 0, 10);

  // The pass that was waiting was not cut short, and no pass ran after the stop.
  EXPECT_GE(time.ElapsedMs(), 10000);
  EXPECT_LT(time.ElapsedMs(), 13000);
  EXPECT_THAT(PhoneTextsAfterTest(), IsEmpty());
  EXPECT_EQ(host.goHomes, 1);
  EXPECT_THAT(host.boxes, IsEmpty());
}

TEST_F(RelayScenario, StartingAgainRebuildsEverything) {
  world.OpenRelayConversation();
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"first run"); });
  ForwardUntil(12, 0, 30);
  world.Close(world.WindowOf(u"buyer_a"));
  On(12, 1, 0, [this] { world.BuyerWrites(u"buyer_b", u"second run"); });
  ForwardUntil(12, 1, 30);

  // A new test message; numbers start again at 1001 (the first run's row 0 is forgotten).
  EXPECT_THAT(world.PhoneTexts(),
              ElementsAre(TestMessage() + Tag(), u"[1001]buyer_a:first run" + Tag(),
                          TestMessage() + Tag(), u"[1001]buyer_b:second run" + Tag()));
  EXPECT_EQ(host.goHomes, 2);
}

TEST(FrameTitle, TellsTheWindowsApart) {
  const struct {
    const char16_t* title;
    FrameKind kind;
    const char16_t* name;  // buyer name, or seller account of the relay conversation
  } cases[] = {
      {u"阿里旺旺 - seller", FrameKind::kSkip, u""},
      {u"接线专员 - seller", FrameKind::kRelay, u"seller"},
      {u"接线专员-seller-extra", FrameKind::kRelay, u"seller"},
      {u"buyer_a - seller", FrameKind::kCustomer, u"buyer_a"},
      {u"no dash here", FrameKind::kSkip, u""},
      {u"", FrameKind::kSkip, u""},
      {u"buyer a:1 - seller", FrameKind::kCustomer, u"buyera1"},
      // A buyer whose nickname holds the relay account's name is still a buyer.
      {u"接线专员2 - seller", FrameKind::kCustomer, u"接线专员2"},
      {u"小接线专员 - seller", FrameKind::kCustomer, u"小接线专员"},
  };
  for (const auto& c : cases) {
    const FrameClass frame = ClassifyTitle(NormalTitle(c.title));
    EXPECT_EQ(frame.kind, c.kind) << ToUtf8(c.title);
    if (c.kind == FrameKind::kCustomer) {
      EXPECT_EQ(frame.buyerName, c.name) << ToUtf8(c.title);
    } else if (c.kind == FrameKind::kRelay) {
      EXPECT_EQ(frame.sellerAccount, Text(c.name));
    }
  }
  EXPECT_EQ(ClassifyTitle(u"接线专员").sellerAccount, std::nullopt);  // keeps the earlier one
}

}  // namespace
}  // namespace ssz
