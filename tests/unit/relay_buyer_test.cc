// Buyer messages: forwarding, the answer book, greetings and the visitor log.
#include <gmock/gmock.h>

#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BuyerScenario : public RelayScenario {
 protected:
  BuyerScenario() { world.OpenRelayConversation(); }
};

TEST_F(BuyerScenario, PicturesRepeatsAndPriceWordsAreForwardedAsTheSellerNeedsThem) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u""); });  // pictures only
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_a", u"hello"); });
  On(12, 0, 21, [this] { world.BuyerWrites(u"buyer_a", u"hello"); });  // same text again
  On(12, 0, 40, [this] { world.BuyerWrites(u"buyer_a", u"我想改价"); });
  ForwardUntil(12, 1, 0);

  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:表情" + Tag(), u"[1001]buyer_a:hello" + Tag(),
                          u"[1001]buyer_a:我想改价" + Tag(),
                          u"如需改价，请回复【改价改价】即可查看订单。" + Tag()));
  // The repeated text is logged although it was not sent again.
  EXPECT_THAT(StatusTexts(),
              ElementsAre(u" 程序开始运行", u" 发送测试信息", u" 转发消息给手机", u" buyer_a 来访",
                          u" 转发消息给手机", u" 转发消息给手机", u" 转发消息给手机"));
}

TEST_F(BuyerScenario, NumbersFollowTheOrderOfTheWalkAndTheChosenFormat) {
  On(12, 0, 10, [this] {
    world.OpenConversation(u"buyer_a");
    world.OpenConversation(u"buyer_b");
    world.OpenConversation(u"buyer_c");
    world.BuyerWrites(u"buyer_c", u"c1");
    world.BuyerWrites(u"buyer_a", u"a1");
  });
  On(12, 0, 30, [this] {
    editors().chineseIds = true;
    world.BuyerWrites(u"buyer_c", u"c2");
  });
  ForwardUntil(12, 1, 0);

  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:a1" + Tag(), u"[1003]buyer_c:c1" + Tag(),
                          u"[三]buyer_c:c2" + Tag()));
}

TEST_F(BuyerScenario, BuyerTextCannotRouteToAnotherAccount) {
  // A buyer who writes a route marker of his own (in his message or his nickname) must not
  // reach any account but the seller's.
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"hi->A999+x->B888+y"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"evil->A777+z", u"hey"); });
  ForwardUntil(12, 1, 0);

  EXPECT_THAT(world.QqInbox(u"999"), IsEmpty());
  EXPECT_THAT(world.FetionInbox(u"888"), IsEmpty());
  // (The nickname's name part ends at its first "-" already.)
  EXPECT_THAT(world.QqInbox(u"777"), IsEmpty());
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:hi→A999+x→B888+y" + Tag(), u"[1002]evil:hey" + Tag()));
}

TEST_F(BuyerScenario, AnswerBookAnswersTheBuyerAndTellsThePhoneNothing) {
  // The first line of the book takes part; the answer may span lines.
  editors().qalist = u"包邮----亲，满99包邮\r\n发什么快递----默认圆通\\n可指定顺丰\r\n";
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"包邮吗"); });       // 0.8
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_b", u"请问包邮吗?"); });  // < 0.8
  On(12, 0, 50, [this] { world.BuyerWrites(u"buyer_c", u"发什么快递"); });
  ForwardUntil(12, 1, 30);

  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"亲，满99包邮"));
  EXPECT_THAT(world.SellerTexts(u"buyer_c"), ElementsAre(u"默认圆通\r\n可指定顺丰"));
  // Not answered, but close enough (0.5) to suggest the answer to the phone.
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1002]buyer_b:请问包邮吗? 【建议回复1002#】亲，满99包邮" + Tag()));
  // An answer ends the conversation's turn: its visitor is seen in the next pass.
  EXPECT_THAT(StatusTexts(), ElementsAre(u" 程序开始运行", u" 发送测试信息", u" 完成自动答录",
                                         u" buyer_a 来访", u" 转发消息给手机", u" buyer_b 来访",
                                         u" 完成自动答录", u" buyer_c 来访"));
}

TEST_F(BuyerScenario, AnswerBookAlsoAnswersInTheFirstPass) {
  editors().qalist = u"包邮吗----亲，满99包邮\r\n";
  world.BuyerWrites(u"buyer_a", u"包邮吗");
  ForwardUntil(12, 0, 30);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"亲，满99包邮"));
  EXPECT_THAT(PhoneTextsAfterTest(), IsEmpty());
}

TEST_F(BuyerScenario, NewVisitorIsLoggedAndGreetedAfterHisMessageIsForwarded) {
  editors().hello1 = u"欢迎光临";
  editors().hello2 = u"有事请留言\r\n我会尽快回复";
  editors().guestlist = true;
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 40, [this] { world.BuyerWrites(u"buyer_a", u"还在吗"); });
  ForwardUntil(12, 1, 0);

  EXPECT_THAT(world.SellerTexts(u"buyer_a"),
              ElementsAre(u"欢迎光临", u"有事请留言\r\n我会尽快回复"));
  EXPECT_EQ(files.files[u"来访登记.txt"], u"12:00:12:buyer_a 来访\r\n");
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:在吗" + Tag(), u"[1001]buyer_a:还在吗" + Tag()));
}

TEST_F(BuyerScenario, WithoutTheVisitorLogTheVisitorIsStillGreetedAndShown) {
  editors().hello1 = u"欢迎光临";
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  ForwardUntil(12, 0, 30);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"欢迎光临"));
  EXPECT_TRUE(files.files.empty());
  EXPECT_EQ(StatusTexts().back(), u" buyer_a 来访");
}

TEST_F(BuyerScenario, VisitorsAreKnownByTheirWholeName) {
  editors().hello1 = u"欢迎光临";
  world.OpenConversation(u"buyer_ab");  // open when forwarding starts: known, not greeted
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"hi"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_ab", u"hi too"); });
  ForwardUntil(12, 0, 40);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"欢迎光临"));
  EXPECT_THAT(world.SellerTexts(u"buyer_ab"), IsEmpty());
}

TEST_F(BuyerScenario, VisitorNameCannotAddLinesToTheLogs) {
  editors().guestlist = true;
  On(12, 0, 10, [this] {
    world.SetTitle(world.OpenConversation(u"x"), u"x\r\n9:00:00:fake 来访 - seller_b");
    world.BuyerWrites(u"x", u"hi");
  });
  ForwardUntil(12, 0, 30);
  EXPECT_EQ(files.files[u"来访登记.txt"], u"12:00:12:x??90000fake来访 来访\r\n");
  EXPECT_EQ(StatusTexts().back(), u" x??90000fake来访 来访");
}

}  // namespace
}  // namespace ssz
