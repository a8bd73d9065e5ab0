// The phone's status command "状态状态": answered in the relay conversation, never typed to a
// buyer; how long forwarding has run, what it forwarded and answered, who still waits.
#include <gmock/gmock.h>

#include "relay/run_status.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::Contains;
using ::testing::Not;

class StatusScenario : public RelayScenario {
 protected:
  StatusScenario() { world.OpenRelayConversation(); }
  // The phone's texts that answer the status command.
  std::vector<Text> Reports() const {
    std::vector<Text> reports;
    for (const Text& text : world.PhoneTexts())
      if (text.rfind(u"随身掌柜状态：", 0) == 0) reports.push_back(text);
    return reports;
  }
  FakePriceTool priceTool;
};

TEST_F(StatusScenario, TellsTheRunTheCountsAndTheBuyersWhoseMessagesNoReplyFollowed) {
  seams.priceTool = &priceTool;
  priceTool.running = true;
  editors().qalist = u"title\r\n包邮吗----亲，满99包邮\r\n";
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"包邮吗"); });  // the book answers
  On(12, 1, 0, [this] { world.BuyerWrites(u"buyer_c", u"有货吗"); });
  On(12, 1, 30, [this] { world.BuyerWrites(u"buyer_c", u"急"); });   // still waiting since 12:01
  On(12, 3, 0, [this] { world.PhoneAnswers(u"1001 在的"); });        // buyer_a waits no more...
  On(12, 5, 0, [this] { world.BuyerWrites(u"buyer_a", u"好的"); });  // ...until it writes again
  On(12, 20, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  On(12, 21, 0, [this] { priceTool.running = false; });
  On(12, 21, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 22, 0);

  EXPECT_EQ(
      Reports(),
      (std::vector<Text>{u"随身掌柜状态：转发已运行20分钟；转发消息4条，自动答录1条；等待回复2位："
                         u"[1003]buyer_c 19分钟，[1001]buyer_a 15分钟；改价正在运行" +
                             Tag(),
                         u"随身掌柜状态：转发已运行21分钟；转发消息4条，自动答录1条；等待回复2位："
                         u"[1003]buyer_c 20分钟，[1001]buyer_a 16分钟；改价未运行" +
                             Tag()}));
  for (const Text buyer : {u"buyer_a", u"buyer_b", u"buyer_c"})
    EXPECT_THAT(world.SellerTexts(buyer), Not(Contains(u"状态状态"))) << ToUtf8(buyer);
  EXPECT_EQ(StatusTexts().back(), u" 发送状态信息");
}

TEST_F(StatusScenario, AClosedConversationWaitsNoMoreAndHoursAreCounted) {
  editors().chineseIds = true;
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"在吗"); });
  On(12, 30, 0, [this] { world.Close(world.WindowOf(u"buyer_a")); });
  On(13, 10, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(13, 11, 0);

  // No probe of 改价 (a host that cannot tell): the report says nothing about it.
  EXPECT_EQ(Reports(), std::vector<Text>{u"随身掌柜状态：转发已运行1小时10分钟；转发消息2条，"
                                         u"自动答录0条；等待回复1位：[二]buyer_b 1小时10分钟" +
                                         Tag()});
}

TEST_F(StatusScenario, IsAskedWithBlanksAroundItAsAPhoneKeyboardAddsThem) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  const std::vector<Text> asked = {u" 状态状态", u"状态状态 ", u"\u3000状态状态",
                                   u"  状态状态\u3000 "};
  for (size_t i = 0; i < asked.size(); ++i)
    On(12, 1 + static_cast<int>(i), 0, [this, text = asked[i]] { world.PhoneAnswers(text); });
  ForwardUntil(12, 6, 0);

  EXPECT_EQ(Reports().size(), asked.size());
  // buyer_a, served last, reads none of them.
  for (const Text& text : world.SellerTexts(u"buyer_a"))
    EXPECT_EQ(text.find(u"状态"), Text::npos) << ToUtf8(text);
}

// Who waits: a buyer whose reply could not be typed still does (and the phone is told); one
// whom the seller answered at the PC does not, until he writes again; the relay's own
// greeting and timeout reply answer nobody; a reply that reached its buyer ends the wait.
TEST_F(StatusScenario, ABuyerWaitsUntilHisConversationShowsAnAnswerFromThePhoneOrThePc) {
  editors().hello1 = u"欢迎光临";
  editors().timeoutOption = 0;  // 10 minutes
  editors().outtime = u"请稍等";
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"在吗"); });
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_c", u"在吗"); });
  On(12, 0, 40, [this] { world.BuyerWrites(u"buyer_d", u"在吗"); });
  On(12, 0, 55, [this] { world.SetInputHung(world.WindowOf(u"buyer_a"), true); });
  On(12, 1, 0, [this] { world.PhoneAnswers(u"1001 在的"); });  // cannot be typed
  On(12, 1, 0, [this] { world.PhoneAnswers(u"1004 在的"); });
  On(12, 2, 0, [this] { world.SellerWrites(u"buyer_b", u"您好，请讲"); });  // at the PC
  On(12, 3, 0, [this] { world.BuyerWrites(u"buyer_b", u"有货吗"); });
  On(12, 12, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 13, 0);

  ASSERT_EQ(world.SellerTexts(u"buyer_c"), (std::vector<Text>{u"欢迎光临", u"请稍等"}));
  EXPECT_THAT(world.PhoneTexts(), Contains(u"回复未送达[1001]：在的" + Tag()));
  EXPECT_EQ(Reports(),
            std::vector<Text>{u"随身掌柜状态：转发已运行12分钟；转发消息5条，自动答录0条；"
                              u"等待回复3位：[1001]buyer_a 12分钟，[1003]buyer_c 12分钟，"
                              u"[1002]buyer_b 9分钟" +
                              Tag()});
}

// The history decides, line by line: a line of the seller answers the messages above it,
// not those below; the relay's own texts answer nothing.
TEST(RunStatusRead, ALineOfTheSellerAnswersTheMessagesAboveItOnly) {
  const LocalTime at{2024, 5, 20, 12, 0, 0}, later{2024, 5, 20, 12, 2, 0};
  const WindowHandle w = 7;
  WindowTable table;
  table.Lookup(w, at, [](WindowHandle) { return true; });
  struct Case {
    const char16_t* tail;
    std::vector<LocalTime> waiting;  // since when buyer_a waits, when he does
  } cases[] = {
      {u"|buyer_a(120000):m1|buyer_a(120200):m2", {at}},
      {u"|buyer_a(120000):m1|seller_b(120100):ok|buyer_a(120200):m2", {later}},
      {u"|buyer_a(120000):m1|buyer_a(120200):m2|seller_b(120300):ok", {}},
      {u"|buyer_a(120200):m2|seller_b(120300):ok", {}},  // m1 is older than the tail
      {u"|buyer_a(120000):m1|buyer_a(120200):m2|seller_b(120300):欢迎光临", {at}},
      {u"|buyer_a(120000):m1|buyer_a(120200):m2|seller_c(120300):ok", {at}},  // another account
      {u"|", {at}},                                                           // a read that failed
  };
  for (const Case& c : cases) {
    RunStatus status;
    status.Forwarded(0, w, u"buyer_a", u"buyer_a(120000):m1", at);
    status.TypedForBuyer(0, w, u"欢迎光临");
    status.Forwarded(0, w, u"buyer_a", u"buyer_a(120200):m2", later);
    status.Read(0, w, c.tail, u"seller_b");
    std::vector<LocalTime> waiting;
    for (const RunStatus::Waiting& buyer :
         status.WaitingBuyers(table, [](WindowHandle) { return true; }))
      waiting.push_back(buyer.since);
    EXPECT_EQ(waiting, c.waiting) << ToUtf8(c.tail);
  }
}

TEST(StatusReport, NamesTheTenLongestWaitingBuyersOnlyAndKeepsTheirNamesHarmless) {
  RunStatus status;
  status.Start(LocalTime{2024, 5, 20, 12, 0, 0});
  std::vector<RunStatus::Waiting> waiting;
  for (int row = 0; row < 12; ++row)
    waiting.push_back({row, row == 0 ? u"a->A1+x\r\nb" : u"b" + Text(1, u'a' + row),
                       LocalTime{2024, 5, 20, 12, row, 0}, u"hi"});
  const Text report = StatusReport(status, waiting, LocalTime{2024, 5, 20, 12, 30, 0}, false, {});
  EXPECT_NE(report.find(u"；等待回复12位：[1001]a→A1+x??b 30分钟，[1002]bb 29分钟，"), Text::npos)
      << ToUtf8(report);
  EXPECT_NE(report.find(u"[1010]bj 21分钟等"), Text::npos) << ToUtf8(report);
  EXPECT_EQ(report.find(u"[1011]"), Text::npos);
  EXPECT_EQ(report.find(u"->A"), Text::npos);
}

}  // namespace
}  // namespace ssz
