// The price-change mailbox between the relay and the price-change assistant.
#include <gmock/gmock.h>

#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;

class MailboxScenario : public RelayScenario {
 protected:
  MailboxScenario() { world.OpenRelayConversation(); }
  void Keys(Text order, Text message, Text change) {
    settings.values = {{u"tborder", order}, {u"tbmsg", message}, {u"tbchage", change}};
  }
  std::vector<Text> KeyValues() {
    return {settings.Read(u"tborder"), settings.Read(u"tbmsg"), settings.Read(u"tbchage")};
  }
};

TEST_F(MailboxScenario, WaitingTextsGoToThePhoneOnceTheRelayIsKnown) {
  Keys(u"发送", u"x", u"y");  // left by the assistant before forwarding started
  ForwardUntil(12, 0, 20);

  // A price change's result goes before the list the assistant sends after it.
  EXPECT_THAT(world.PhoneTexts(), ElementsAre(TestMessage() + Tag(), u"y" + Tag(), u"x" + Tag()));
  EXPECT_THAT(StatusTexts(),
              ElementsAre(u" 程序开始运行", u" 发送测试信息", u" 发送改价信息", u" 发送改价请求"));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));
}

// The result says that the list after it is coming: a phone that read the list first would
// be asked to wait for what it already has.
TEST_F(MailboxScenario, APriceResultReachesThePhoneBeforeTheListThatFollowsIt) {
  const Text result = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";
  const Text list = u"新订单:订单号+总价【1001】【79.00】客户:a 购买商品:b ";
  On(12, 0, 10, [&] {
    settings.Write(u"tborder", u"发送");
    settings.Write(u"tbchage", result);
    settings.Write(u"tborder", u"发送");
    settings.Write(u"tbmsg", list);
  });
  ForwardUntil(12, 0, 30);
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(result + Tag(), list + Tag()));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));
}

// The assistant starts on a price request while its acknowledgement is being typed.
TEST_F(MailboxScenario, APriceRequestIsInTheMailboxBeforeItsAcknowledgementIsTyped) {
  std::optional<Text> requestWhenTyped;
  world.OnTyped([&](WindowHandle, const Text& text) {
    if (text.rfind(u"改价请求已接受", 0) == 0) requestWhenTyped = settings.Read(u"tbchage");
  });
  On(12, 0, 10, [this] { world.PhoneAnswers(u"改价 1001 －10"); });
  ForwardUntil(12, 0, 30);
  ASSERT_TRUE(requestWhenTyped.has_value());
  EXPECT_EQ(*requestWhenTyped, u"改价 1001 -10");
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"改价请求已接受，请稍后。。。" + Tag()));
}

TEST_F(MailboxScenario, AFailedPriceChangeForwardsTheResultAndLeavesTheOrderWord) {
  Keys(u"发送+改价", u"order list", u"改价失败，将重新发送改价后订单情况。请稍等。。。。");
  ForwardUntil(12, 0, 20);
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"改价失败，将重新发送改价后订单情况。请稍等。。。。" + Tag()));
  EXPECT_THAT(KeyValues(), ElementsAre(u"发送+改价", u"order list", u""));
}

TEST_F(MailboxScenario, OtherOrderWordsLeaveTheKeysAlone) {
  for (const Text order : {u"", u"改价", u"发送+改价"}) {
    Keys(order, u"", u"");
    if (order == u"改价") settings.values[u"tbchage"] = u"改价 1001 -10";
    const auto before = KeyValues();
    const size_t phoneTexts = world.PhoneTexts().size();
    ForwardUntil(12, 0, 20);
    EXPECT_EQ(world.PhoneTexts().size(), phoneTexts + 1) << ToUtf8(order);  // the test message
    EXPECT_EQ(KeyValues(), before) << ToUtf8(order);
  }
}

// The assistant writes "发送" and then its text; a pass between the two writes must neither
// take the word away from the text nor leave the text behind.
TEST_F(MailboxScenario, ATextWhoseOrderWordWasTakenIsStillSent) {
  Keys(u"发送", u"", u"");
  On(12, 0, 10, [this] { settings.Write(u"tbmsg", u"新订单:late"); });
  ForwardUntil(12, 0, 20);
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"新订单:late" + Tag()));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));

  Keys(u"", u"新订单:stranded", u"改价 1001 -10");  // an older pass cleared its "发送"
  ForwardUntil(12, 0, 40);
  EXPECT_EQ(PhoneTextsAfterTest().back(), u"新订单:stranded" + Tag());
  // The phone's own request waits for the assistant; it is not sent back.
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u"改价 1001 -10"));
}

TEST_F(MailboxScenario, TextsWrittenWhileTheRelayTypesAreSentInTheNextPass) {
  Keys(u"发送", u"新订单:first", u"");
  // While the relay types the first text, the assistant announces a newer order list.
  world.OnPhoneReceives([this](const Text& text) {
    if (text.rfind(u"亲", 0) == 0) return;  // the test message
    if (text.rfind(u"新订单:first", 0) != 0) return;
    settings.Write(u"tborder", u"发送");
    settings.Write(u"tbmsg", u"新订单:second");
  });
  ForwardUntil(12, 0, 30);
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"新订单:first" + Tag(), u"新订单:second" + Tag()));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));
}

TEST_F(MailboxScenario, TextWrittenJustAfterTheOrderWordIsNotLeftBehind) {
  // The assistant writes "发送" first and its text a moment later, while the relay types.
  Keys(u"发送", u"", u"改价成功，将重新发送改价后订单情况。请稍等。。。。");
  world.OnPhoneReceives([this](const Text& text) {
    if (text.rfind(u"改价成功", 0) == 0) settings.Write(u"tbmsg", u"新订单:list");
  });
  ForwardUntil(12, 0, 30);
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"改价成功，将重新发送改价后订单情况。请稍等。。。。" + Tag(),
                          u"新订单:list" + Tag()));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));
}

// A request stays in tbchage until the assistant replaces it with its result: a list the
// assistant announces meanwhile reaches the phone alone, and so does the "发送" of the result,
// written a pass before the result itself.
TEST_F(MailboxScenario, APriceRequestWaitsForTheAssistantWhileAListIsAnnounced) {
  const Text result = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";
  std::vector<Text> waiting;  // tbchage, while the assistant has not yet answered
  On(12, 0, 30, [this] { world.PhoneAnswers(u"改价 1001 -10"); });
  On(12, 0, 40, [this] {
    settings.Write(u"tborder", u"发送");
    settings.Write(u"tbmsg", u"新订单:订单号+总价【1001】【20.00】客户:a 购买商品:b ");
  });
  On(12, 0, 55, [&] { waiting.push_back(settings.Read(u"tbchage")); });
  On(12, 1, 0, [this] {
    settings.Write(u"tborder", u"发送");
    settings.Write(u"tbmsg", u"");
  });
  On(12, 1, 10, [&] {
    waiting.push_back(settings.Read(u"tbchage"));
    settings.Write(u"tbchage", result);
  });
  ForwardUntil(12, 1, 30);

  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"改价请求已接受，请稍后。。。" + Tag(),
                          u"新订单:订单号+总价【1001】【20.00】客户:a 购买商品:b " + Tag(),
                          result + Tag()));
  EXPECT_THAT(waiting, ElementsAre(u"改价 1001 -10", u"改价 1001 -10"));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));
}

TEST_F(MailboxScenario, ThePhoneSeesTheOrdersAndChangesAPrice) {
  // The assistant, looking at the keys every few seconds.
  Text request;
  auto assistant = [this, &request] {
    if (Contains(settings.Read(u"tborder"), u"改价")) {
      settings.Write(u"tborder", u"发送");
      settings.Write(u"tbmsg", u"订单号+总价【1001】【20.00】客户:buyer->A999+x 购买商品:T恤 ");
    }
    if (Contains(settings.Read(u"tbchage"), u"改价 10")) {
      request = settings.Read(u"tbchage");
      settings.Write(u"tborder", u"发送");
      settings.Write(u"tbmsg", u"");
      settings.Write(u"tbchage", u"改价成功，将重新发送改价后订单情况。请稍等。。。。");
    }
  };
  for (int s = 0; s < 180; s += 3) On(12, s / 60, s % 60, assistant);
  On(12, 0, 30, [this] { world.PhoneAnswers(u"改价改价"); });
  On(12, 1, 30, [this] { world.PhoneAnswers(u"改价 1001 －10"); });
  ForwardUntil(12, 3, 0);

  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"查询请求已接受，请稍后。。。" + Tag(),
                          u"订单号+总价【1001】【20.00】客户:buyer→A999+x 购买商品:T恤 " + Tag(),
                          u"改价请求已接受，请稍后。。。" + Tag(),
                          u"改价成功，将重新发送改价后订单情况。请稍等。。。。" + Tag()));
  // The request reached the assistant with the ordinary minus.
  EXPECT_EQ(request, u"改价 1001 -10");
  EXPECT_THAT(world.QqInbox(u"999"), ElementsAre());
  EXPECT_THAT(StatusTexts(), ElementsAre(u" 程序开始运行", u" 发送测试信息", u" 收到改价请求",
                                         u" 发送改价请求", u" 收到改价信息", u" 发送改价信息"));
  EXPECT_THAT(KeyValues(), ElementsAre(u"", u"", u""));
}

}  // namespace
}  // namespace ssz
