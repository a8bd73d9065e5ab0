// No silence when something breaks: a buyer's history that cannot be read, and 改价 waiting
// for the seller's login, reach the phone once each (and the history's recovery once), and
// the status names what is broken now.
#include <gmock/gmock.h>

#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char16_t kUnreadable[] = u"[1001]buyer_a 的聊天记录读不到了，请到电脑上看看";
constexpr char16_t kReadable[] = u"[1001]buyer_a 的聊天记录又能读到了";
constexpr char16_t kLoginNeeded[] = u"改价需要重新登录，请到电脑上登录";

class FaultScenario : public RelayScenario {
 protected:
  FaultScenario() {
    world.OpenRelayConversation();
    seams.priceTool = &priceTool;
    priceTool.running = true;
    world.OnPhoneReceives([this](const Text& text) {
      received.push_back({text.substr(0, text.size() - Tag().size()), time.Now()});
    });
  }
  // buyer_a's history cannot be read from h:m:s on / can be read again.
  void HistoryOf(int h, int m, int s, bool readable) {
    On(h, m, s,
       [this, readable] { world.SetHistoryReadable(world.WindowOf(u"buyer_a"), readable); });
  }
  // When the phone received `text` (without its RouteTag), in order.
  std::vector<LocalTime> TimesOf(TextView text) const {
    std::vector<LocalTime> times;
    for (const auto& [got, at] : received)
      if (got == text) times.push_back(at);
    return times;
  }
  std::vector<Text> Reports() const {
    std::vector<Text> reports;
    for (const auto& [text, at] : received)
      if (text.rfind(u"随身掌柜状态：", 0) == 0) reports.push_back(text);
    return reports;
  }
  static int SecondsBetween(const LocalTime& from, const LocalTime& to) {
    return (to.hour * 3600 + to.minute * 60 + to.second) -
           (from.hour * 3600 + from.minute * 60 + from.second);
  }

  FakePriceTool priceTool;
  std::vector<std::pair<Text, LocalTime>> received;
};

TEST_F(FaultScenario, AHistoryUnreadableForAMinuteIsToldOnceAndItsRecoveryOnce) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  HistoryOf(12, 1, 0, false);
  On(12, 1, 30, [this] { world.BuyerWrites(u"buyer_a", u"还在吗"); });  // while unreadable
  On(12, 2, 30, [this] { world.PhoneAnswers(u"状态状态"); });
  HistoryOf(12, 5, 0, true);
  On(12, 5, 30, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 6, 0);

  std::vector<Text> texts;
  for (const auto& [text, at] : received)
    if (text.rfind(u"随身掌柜状态：", 0) != 0) texts.push_back(text);
  EXPECT_THAT(texts, ElementsAre(TestMessage(), u"[1001]buyer_a:在吗", kUnreadable, kReadable,
                                 u"[1001]buyer_a:还在吗"));
  // A minute after the history failed, within a pass or two.
  const int after = SecondsBetween(LocalTime{2024, 5, 20, 12, 1, 0}, TimesOf(kUnreadable).at(0));
  EXPECT_GE(after, 60);
  EXPECT_LE(after, 70);
  EXPECT_LE(SecondsBetween(LocalTime{2024, 5, 20, 12, 5, 0}, TimesOf(kReadable).at(0)), 10);
  // The status names the fault while it lasts, and no longer after it.
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_TRUE(Contains(Reports()[0], u"；改价正在运行；故障：[1001]buyer_a 聊天记录读不到"))
      << ToUtf8(Reports()[0]);
  EXPECT_FALSE(Contains(Reports()[1], u"故障")) << ToUtf8(Reports()[1]);
}

TEST_F(FaultScenario, AShortStallTellsNothingAndAHistoryThatFailsAgainIsToldAtMostEveryTenMinutes) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  HistoryOf(12, 1, 0, false);  // 40 s: no fault
  HistoryOf(12, 1, 40, true);
  HistoryOf(12, 2, 0, false);  // told at 12:03, recovery at 12:04
  HistoryOf(12, 4, 0, true);
  HistoryOf(12, 5, 0, false);  // within 10 minutes of the last text: never told
  HistoryOf(12, 8, 0, true);
  HistoryOf(12, 10, 0, false);  // told once 10 minutes have passed since 12:04
  ForwardUntil(12, 30, 0);

  const std::vector<LocalTime> unreadable = TimesOf(kUnreadable);
  ASSERT_EQ(unreadable.size(), 2u);
  EXPECT_EQ(unreadable[0].minute, 3);
  EXPECT_EQ(unreadable[1].minute, 14);
  EXPECT_EQ(TimesOf(kReadable).size(), 1u);
}

TEST_F(FaultScenario, AConversationClosedWhileUnreadableTakesItsFaultAlong) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  HistoryOf(12, 1, 0, false);
  On(12, 3, 0, [this] { world.Close(world.WindowOf(u"buyer_a")); });
  On(12, 4, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 5, 0);

  EXPECT_EQ(TimesOf(kUnreadable).size(), 1u);
  EXPECT_THAT(TimesOf(kReadable), IsEmpty());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_FALSE(Contains(Reports()[0], u"故障")) << ToUtf8(Reports()[0]);
}

// The assistant's login text: a show-orders request stays in tborder ("发送+改价", its text in
// tbchage), a price request in tbchage (its text in tbmsg beside "发送"); the status names the
// login while 改价 runs, until the assistant sends something else.
TEST_F(FaultScenario, TheAssistantsLoginTextReachesThePhoneAndItsRequestsStayForIt) {
  settings.values = {{u"tborder", u"发送+改价"}, {u"tbmsg", u""}, {u"tbchage", kLoginNeeded}};
  On(12, 0, 30, [this] {
    settings.values = {
        {u"tborder", u"发送"}, {u"tbmsg", kLoginNeeded}, {u"tbchage", u"改价 1001 -10"}};
  });
  On(12, 1, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  On(12, 1, 30, [this] { priceTool.running = false; });
  On(12, 1, 40, [this] { world.PhoneAnswers(u"状态状态"); });
  On(12, 2, 0, [this] { priceTool.running = true; });
  On(12, 2, 10, [this] {
    settings.values = {{u"tborder", u"发送"}, {u"tbmsg", u"新订单:list"}, {u"tbchage", u""}};
  });
  On(12, 2, 30, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 3, 0);

  EXPECT_EQ(TimesOf(kLoginNeeded).size(), 2u);
  EXPECT_EQ(settings.Read(u"tborder"), u"");
  const std::vector<Text> reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_TRUE(Contains(reports[0], u"；改价正在运行；故障：改价需要重新登录"))
      << ToUtf8(reports[0]);
  EXPECT_FALSE(Contains(reports[1], u"故障"))
      << ToUtf8(reports[1]);  // 改价 closed: nothing waits for a login
  EXPECT_FALSE(Contains(reports[2], u"故障")) << ToUtf8(reports[2]);
}

TEST_F(FaultScenario, TheRequestsBesideTheLoginTextWaitInTheirKeys) {
  struct Case {
    const char16_t* order;
    const char16_t* message;
    const char16_t* change;
    std::vector<Text> after;
  };
  const Case cases[] = {
      {u"发送+改价", u"", kLoginNeeded, {u"发送+改价", u"", u""}},
      {u"发送", kLoginNeeded, u"改价 1001 -10", {u"发送", u"", u"改价 1001 -10"}},
  };
  int stopMinute = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.order));
    settings.values = {{u"tborder", c.order}, {u"tbmsg", c.message}, {u"tbchage", c.change}};
    received.clear();
    ForwardUntil(12, ++stopMinute, 0);
    EXPECT_EQ(TimesOf(kLoginNeeded).size(), 1u);
    EXPECT_EQ((std::vector<Text>{settings.Read(u"tborder"), settings.Read(u"tbmsg"),
                                 settings.Read(u"tbchage")}),
              c.after);
  }
}

}  // namespace
}  // namespace ssz
