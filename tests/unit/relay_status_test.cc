// The phone's status command "状态状态": answered in the relay conversation, never typed to a
// buyer; how long forwarding has run, what it forwarded and answered, who still waits.
#include <gmock/gmock.h>

#include "relay/run_status.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::Contains;
using ::testing::Not;

class FakePriceTool : public PriceToolProbe {
 public:
  bool Running() const override { return running; }
  bool running = false;
};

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
