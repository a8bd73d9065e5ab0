#include "pricetool/order_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "../support/fake_market.h"
#include "../support/memory_seams.h"
#include "chatworld/virtual_time.h"
#include "pricetool/browser.h"
#include "pricetool/cycle_view.h"
#include "pricetool/price_request.h"
#include "pricetool/settings_gate.h"
#include "pricetool/trade_site.h"

namespace ssz {
namespace {

using testing::FakeMarket;
using testing::MarketOrder;
using testing::MemorySettings;

class RecordingView : public CycleView {
 public:
  void ShowAddress(TextView address) override { address_ = Text(address); }
  void ShowState(TextView message) override { states.emplace_back(message); }
  Text address_;
  std::vector<Text> states;
};

constexpr char16_t kSite[] = u"http://market.test";
const Text kNoOrders = u"目前还没有<等待买家付款>的订单";
const Text kSuccess = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";
const Text kFailure = u"改价失败，将重新发送改价后订单情况。请稍等。。。。";
const Text kUnconfirmed = u"改价异常，将重新发送改价后订单情况。请稍等。。。。";

// The assistant's cycle on virtual time, as the window's timer drives it.
class OrderCycleTest : public ::testing::Test {
 protected:
  OrderCycleTest() {
    market.orders = {{u"51001", u"连衣裙", u"buyer_a", u"100.00"},
                     {u"52002", u"手机壳", u"buyer_b", u"9.90"}};
  }
  // The window's timer: the next step after the pause the last one asked for. A step
  // scheduled anew replaces the one pending.
  void Schedule(uint32_t ms) {
    const int generation = ++generation_;
    time.After(ms, [this, generation] {
      if (generation == generation_) Schedule(cycle.Step());
    });
  }
  void RunMs(uint32_t ms) {
    if (!started_) {
      started_ = true;
      Schedule(0);
    }
    time.WaitMs(ms);
  }
  void RunSeconds(int seconds) { RunMs(seconds * 1000); }
  // relayhost writes setup.ini: the window is told at once and steps the cycle.
  void WriteAsRelay(const char16_t* key, const char16_t* value) {
    settings.values[key] = value;
    Schedule(0);
  }
  // When the browser was last sent to a price-change page.
  uint32_t PriceChangeNavigationTick() const {
    for (size_t i = market.navigations.size(); i-- > 0;)
      if (Contains(market.navigations[i], u"modify_price")) return market.navigationTicks[i];
    return 0;
  }
  // Runs until `done` holds, in steps of 10 ms, at most `limitMs`; the time it took.
  uint32_t MsUntil(const std::function<bool()>& done, uint32_t limitMs = 300000) {
    const int64_t start = time.ElapsedMs();
    while (!done() && time.ElapsedMs() - start < limitMs) RunMs(10);
    return static_cast<uint32_t>(time.ElapsedMs() - start);
  }
  // The values written to `key`, in order.
  std::vector<Text> Writes(const std::string& key) const {
    std::vector<Text> values;
    for (const std::string& entry : settings.log)
      if (entry.rfind("W " + key + "=", 0) == 0)
        values.push_back(FromUtf8(entry.substr(key.size() + 3)));
    return values;
  }
  // The mailbox writes only, "key=value", in order.
  std::vector<std::string> MailboxWrites() const {
    std::vector<std::string> writes;
    for (const std::string& entry : settings.log)
      if (entry[0] == 'W') writes.push_back(entry.substr(2));
    return writes;
  }
  // relayhost takes what waits in the mailbox and clears it.
  void RelayTakesTheMailbox() {
    settings.values[u"tborder"] = u"";
    settings.values[u"tbmsg"] = u"";
    settings.values[u"tbchage"] = u"";
  }
  static Text Summary(std::initializer_list<const char16_t*> entries) {
    Text s;
    for (const char16_t* e : entries) s += e;
    return s;
  }

  VirtualTime time{LocalTime{2024, 5, 20, 9, 0, 0}};
  FakeMarket market{time, kSite};
  MemorySettings settings;
  RecordingView view;
  OrderCycle cycle{market, settings, view, kSite, time};
  bool started_ = false;
  int generation_ = 0;
};

const Text kTwoOrders =
    u"订单号+总价【1001】【100.00】客户:buyer_a 购买商品:连衣裙 订单号+总价【1002】【9.90】客户:"
    u"buyer_b 购买商品:手机壳 ";

TEST_F(OrderCycleTest, ANewListIsAnnouncedOnceWithSendBeforeTheText) {
  RunSeconds(5 * 60);
  EXPECT_EQ(market.navigations.front(),
            Text(kSite) + u"/trade/itemlist/list_sold_items.htm?tracelog=tmcbb");
  const std::vector<std::string> expected = {"tborder=发送", "tbmsg=新订单:" + ToUtf8(kTwoOrders)};
  EXPECT_EQ(MailboxWrites(), expected);  // five passes, one announcement
  EXPECT_GE(market.refreshes, 4);
  EXPECT_EQ(view.states.back(),
            u"登陆成功，请不要关闭本窗口，当有订单会自动通知您！点击右边按钮最小化到托盘！");
}

TEST_F(OrderCycleTest, EveryChangeIsAnnouncedAndAListThatComesBackAfterAChangeToo) {
  RunSeconds(70);
  market.orders[1].total = u"8.00";
  RunSeconds(70);
  market.orders[1].total = u"9.90";
  RunSeconds(70);
  const auto messages = Writes("tbmsg");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], u"新订单:" + kTwoOrders);
  EXPECT_TRUE(Contains(messages[1], u"【1002】【8.00】"));
  EXPECT_EQ(messages[2], u"新订单:" + kTwoOrders);
}

TEST_F(OrderCycleTest, TheLoginPageWaitsForTheSellerAndWritesNothingUnasked) {
  market.loggedIn = false;
  RunSeconds(10 * 60);
  EXPECT_TRUE(MailboxWrites().empty());      // never logged in: the seller is at the PC
  EXPECT_EQ(market.navigations.size(), 1u);  // the login page is never reloaded
  EXPECT_EQ(market.refreshes, 0);
  EXPECT_EQ(view.states.back(), u"请先登陆！");
  EXPECT_EQ(view.address_, Text(kSite) + u"/login.htm");
  // One look about every 7 seconds.
  EXPECT_NEAR(market.htmlReads, 10 * 60 / 7, 2);

  market.loggedIn = true;  // the seller logs in; the page shows the list
  market.Navigate(Text(kSite) + u"/trade/itemlist/list_sold_items.htm?tracelog=tmcbb");
  RunSeconds(20);
  EXPECT_EQ(Writes("tbmsg"), std::vector<Text>{u"新订单:" + kTwoOrders});
}

// The seller logs in on the marketplace's page, which then shows the list.
void LogIn(FakeMarket& market) {
  market.loggedIn = true;
  market.Navigate(Text(kSite) + u"/trade/itemlist/list_sold_items.htm?tracelog=tmcbb");
}

const Text kLoginNeeded = u"改价需要重新登录，请到电脑上登录";

TEST_F(OrderCycleTest, ALoginThatExpiresIsToldTwoMinutesOnAndAtMostOnceInTenMinutes) {
  RunSeconds(10);
  RelayTakesTheMailbox();
  market.loggedIn = false;  // the session expires: the next load of the list shows the login
  const uint32_t toLogin = MsUntil([&] { return view.states.back() == u"请先登陆！"; });
  EXPECT_LE(toLogin, 65000u);
  const uint32_t toNotice = MsUntil([&] { return !settings.Read(u"tbmsg").empty(); });
  EXPECT_GE(toNotice, 120000u);
  EXPECT_LE(toNotice, 128000u);
  EXPECT_EQ(MailboxWrites().back(), "tbmsg=" + ToUtf8(kLoginNeeded));
  EXPECT_EQ(settings.Read(u"tborder"), u"发送");
  RelayTakesTheMailbox();
  RunSeconds(5 * 60);
  EXPECT_EQ(Writes("tbmsg"), (std::vector<Text>{u"新订单:" + kTwoOrders, kLoginNeeded}));

  // After the login the list goes to the phone again, unchanged as it is.
  LogIn(market);
  RunSeconds(10);
  EXPECT_EQ(settings.Read(u"tbmsg"), u"新订单:" + kTwoOrders);
  RelayTakesTheMailbox();
  // Expired again within ten minutes of the text: told only once they have passed.
  market.loggedIn = false;
  const uint32_t toSecondNotice = MsUntil([&] { return !settings.Read(u"tbmsg").empty(); }, 900000);
  EXPECT_EQ(settings.Read(u"tbmsg"), kLoginNeeded);
  EXPECT_GE(toSecondNotice + 5 * 60 * 1000 + 10000, 600000u);
  EXPECT_LE(toSecondNotice + 5 * 60 * 1000 + 10000, 610000u);
}

TEST_F(OrderCycleTest, ARequestOnTheLoginPageIsAnsweredAtOnceAndCarriedOutAfterTheLogin) {
  market.loggedIn = false;  // never logged in yet: told only when the phone asks
  RunSeconds(20);
  WriteAsRelay(u"tborder", u"改价");
  RunSeconds(8);
  // The request stays in tborder; the text goes where relayhost forwards it beside it.
  EXPECT_EQ(MailboxWrites(),
            (std::vector<std::string>{"tborder=发送+改价", "tbchage=" + ToUtf8(kLoginNeeded)}));
  settings.values[u"tbchage"] = u"";  // forwarded; relayhost leaves "发送+改价"
  RunSeconds(60);
  EXPECT_EQ(MailboxWrites().size(), 2u);  // asked once, answered once
  LogIn(market);
  RunSeconds(10);
  EXPECT_EQ(Writes("tbmsg"), std::vector<Text>{u"新订单:" + kTwoOrders});
  RelayTakesTheMailbox();

  // A price request: it stays in tbchage, the text goes into tbmsg beside "发送".
  RunSeconds(60);
  market.loggedIn = false;
  MsUntil([&] { return view.states.back() == u"请先登陆！"; });
  const size_t before = MailboxWrites().size();
  WriteAsRelay(u"tbchage", u"改价 1002 -1.90");
  RunSeconds(8);
  const std::vector<std::string> writes = MailboxWrites();
  EXPECT_EQ(std::vector<std::string>(writes.begin() + static_cast<ptrdiff_t>(before), writes.end()),
            (std::vector<std::string>{"tborder=发送", "tbmsg=" + ToUtf8(kLoginNeeded)}));
  EXPECT_EQ(settings.Read(u"tbchage"), u"改价 1002 -1.90");
  settings.values[u"tbmsg"] = u"";  // forwarded; "发送" stays while the request waits
  LogIn(market);
  MsUntil([&] { return settings.Read(u"tbchage") == kSuccess; });
  ASSERT_EQ(market.submits.size(), 1u);
  EXPECT_EQ(market.submits[0], (std::pair<Text, Text>{u"52002", u"-1.90"}));
}

// The engine keeps the login whenever the list is read logged in, from the first list after
// the login page on, and never while the login page shows.
TEST_F(OrderCycleTest, TheLoginIsKeptWheneverTheListIsReadLoggedIn) {
  market.loggedIn = false;
  RunSeconds(60);
  EXPECT_EQ(market.loginsKept, 0);
  LogIn(market);
  MsUntil([&] { return !Writes("tbmsg").empty(); });
  EXPECT_EQ(market.loginsKept, 1);  // before the list went to the phone
  RunSeconds(5 * 60);
  EXPECT_GE(market.loginsKept, 5);  // every pass
  market.loggedIn = false;
  MsUntil([&] { return view.states.back() == u"请先登陆！"; });
  const int kept = market.loginsKept;
  RunSeconds(5 * 60);
  EXPECT_EQ(market.loginsKept, kept);
  EXPECT_EQ(market.loginsKeptOffTheList, 0);
}

TEST_F(OrderCycleTest, AListThatNeverLoadsIsRefreshedAfterTwentyPolls) {
  market.loadMs = 1000000;  // never ready within the test
  RunSeconds(20);           // navigate, 1 s, then 20 polls of 1 s: not yet given up
  EXPECT_EQ(market.refreshes, 0);
  RunSeconds(2);
  EXPECT_EQ(market.refreshes, 1);
  EXPECT_EQ(market.navigations.size(), 1u);
  RunSeconds(3);  // 3 s after the refresh a new pass loads the list again
  EXPECT_EQ(market.navigations.size(), 2u);
  EXPECT_TRUE(settings.log.empty());
}

TEST_F(OrderCycleTest, APageThatCannotBeShownIsRefreshedAndTheNextPassGoesOn) {
  market.failNextLoads = 1;
  RunSeconds(30);
  EXPECT_EQ(market.refreshes, 1);
  EXPECT_EQ(Writes("tbmsg"), std::vector<Text>{u"新订单:" + kTwoOrders});
}

TEST_F(OrderCycleTest, NoOrdersNoticeGoesOnceAndAnswersEveryShowOrdersRequest) {
  market.orders.clear();
  RunSeconds(5 * 60);
  EXPECT_EQ(Writes("tbmsg"), std::vector<Text>{kNoOrders});
  EXPECT_EQ(view.states.back(), u"登陆成功，暂时没有需要修改价格的订单，当有订单会自动通知您！");

  RelayTakesTheMailbox();
  settings.values[u"tborder"] = u"改价";  // the phone asks for the orders
  RunSeconds(15);
  EXPECT_EQ(Writes("tbmsg").size(), 2u);
  EXPECT_EQ(settings.values[u"tbmsg"], kNoOrders);
  EXPECT_EQ(settings.values[u"tborder"], u"发送");

  // Orders come and go: the notice is due again once they are gone.
  market.orders = {{u"51001", u"连衣裙", u"buyer_a", u"100.00"}};
  RunSeconds(70);
  market.orders.clear();
  RunSeconds(3 * 60);
  const auto messages = Writes("tbmsg");
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_TRUE(Contains(messages[2], u"新订单:"));
  EXPECT_EQ(messages[3], kNoOrders);
}

// After the no-orders notice the phone holds no list: the same orders coming back are
// announced again, and the phone's numbers name them.
TEST_F(OrderCycleTest, OrdersBackAfterTheNoOrdersNoticeAreAnnouncedAgainAndTheirNumbersWork) {
  RunSeconds(20);
  const auto orders = market.orders;
  market.orders.clear();
  RunSeconds(70);
  market.orders = orders;
  RunSeconds(70);
  const std::vector<Text> expected = {u"新订单:" + kTwoOrders, kNoOrders, u"新订单:" + kTwoOrders};
  EXPECT_EQ(Writes("tbmsg"), expected);

  RelayTakesTheMailbox();
  settings.log.clear();
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(40);
  EXPECT_EQ(market.PriceChangeOrders(), std::vector<Text>{u"51001"});
  EXPECT_EQ(Writes("tbchage"), std::vector<Text>{kSuccess});
}

// An order number cut from the page goes into the price-change address only when it is
// digits alone.
TEST_F(OrderCycleTest, AnOrderNumberThatIsNotDigitsIsNeverOpened) {
  market.orders = {{u"510&bizType=1", u"连衣裙", u"buyer_a", u"100.00"},
                   {u"52002", u"手机壳", u"buyer_b", u"9.90"}};
  RunSeconds(20);
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(30);
  EXPECT_TRUE(market.PriceChangeOrders().empty());
  EXPECT_EQ(Writes("tbchage"), std::vector<Text>{kFailure});
  RelayTakesTheMailbox();
  settings.values[u"tbchage"] = u"改价 1002 -1";
  RunSeconds(30);
  EXPECT_EQ(market.PriceChangeOrders(), std::vector<Text>{u"52002"});
}

// An awaited page is looked at every 250 ms: the price-change page that loads in 600 ms is
// read 250 ms after the navigation and then every 250 ms until it is there.
TEST_F(OrderCycleTest, ThePriceChangePageIsLookedAtEveryQuarterSecondUntilItIsThere) {
  RunSeconds(20);
  market.loadMs = 600;
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(30);
  ASSERT_EQ(market.PriceChangeOrders().size(), 1u);
  const uint32_t navigated = PriceChangeNavigationTick();
  std::vector<uint32_t> reads;
  for (uint32_t tick : market.htmlReadTicks)
    if (tick > navigated && tick <= navigated + 1000) reads.push_back(tick - navigated);
  EXPECT_EQ(reads, (std::vector<uint32_t>{250, 500, 750}));  // ready at 600: read at 750
  ASSERT_EQ(market.submits.size(), 1u);
}

// From relayhost's write of a request to the result: the mailbox is looked into when the
// window is told of the write, and every page is used as soon as it is there.
TEST_F(OrderCycleTest, APriceChangeTakesOnlyAsLongAsThePagesTakeToLoad) {
  RunSeconds(30);  // the list is announced; the cycle waits between passes
  RelayTakesTheMailbox();
  settings.log.clear();
  WriteAsRelay(u"tbchage", u"改价 1001 -10");
  const uint32_t took = MsUntil([&] { return !Writes("tbchage").empty(); });
  EXPECT_EQ(Writes("tbchage"), std::vector<Text>{kSuccess});
  // The list (300 ms) and the price-change page (300 ms) each seen at the look after they
  // loaded, 0.1 s before the submit, the answer at the next look: about 1.6 s, where the
  // fixed waits took 13 s.
  EXPECT_LE(took, 2000u);

  // A show-orders request is answered as soon: the new pass reads the list at once.
  RunSeconds(10);
  RelayTakesTheMailbox();
  settings.log.clear();
  WriteAsRelay(u"tborder", u"改价");
  EXPECT_LE(MsUntil([&] { return !Writes("tbmsg").empty(); }), 1000u);
}

// The waits' limits, with setup.ini written all the time meanwhile (the window then steps
// the cycle early, again and again) or not at all.
class OrderCycleLimitsTest : public OrderCycleTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Run(uint32_t ms) {
    for (uint32_t ran = 0; ran < ms; ran += 70) {
      RunMs(70);
      if (GetParam()) Schedule(0);
    }
  }
};
INSTANTIATE_TEST_SUITE_P(SetupIniWritten, OrderCycleLimitsTest, ::testing::Bool());

// Every limit stays as it was: the same time (a page's 1 s and 20 polls of 1 s, the answer's
// 3 s and 20 polls of 2 s) and no fewer looks before the cycle gives up.
TEST_P(OrderCycleLimitsTest, ThePriceChangePageIsTakenAsItIsAfter21Seconds) {
  RunSeconds(30);
  market.priceChangeLoadMs = 100000000;  // it never comes
  WriteAsRelay(u"tbchage", u"改价 1001 -10");
  Run(40000);
  ASSERT_EQ(market.PriceChangeOrders().size(), 1u);
  const uint32_t navigated = PriceChangeNavigationTick();
  std::vector<uint32_t> looks;
  for (uint32_t tick : market.htmlReadTicks)
    if (tick > navigated) looks.push_back(tick - navigated);
  ASSERT_FALSE(looks.empty());
  EXPECT_GE(looks.back(), 21000u);  // the last look, then the page is taken as it is
  EXPECT_LT(looks.back(), 21100u);
  EXPECT_GE(looks.size(), 20u);
}

TEST_P(OrderCycleLimitsTest, AnUnconfirmedChangeIsReported43SecondsAfterTheSubmit) {
  RunSeconds(30);
  market.confirmSubmits = false;
  uint32_t submitted = 0;
  market.onSubmit = [&] { submitted = time.TickCount(); };
  RelayTakesTheMailbox();
  settings.log.clear();
  WriteAsRelay(u"tbchage", u"改价 1001 -10");
  while (Writes("tbchage").empty() && time.ElapsedMs() < 200000) Run(70);
  ASSERT_EQ(Writes("tbchage"), std::vector<Text>{kUnconfirmed});
  ASSERT_NE(submitted, 0u);
  EXPECT_GE(time.TickCount() - submitted, 43000u);
  EXPECT_LT(time.TickCount() - submitted, 43100u);
}

TEST_P(OrderCycleLimitsTest, AListThatNeverLoadsIsRefreshed21SecondsAfterItsNavigation) {
  market.loadMs = 100000000;
  Run(20000);
  EXPECT_EQ(market.refreshes, 0);
  Run(1100);
  EXPECT_EQ(market.refreshes, 1);
  EXPECT_GE(market.htmlReads, 20);
}

// Between passes the mailbox is looked into every 3 s without a word from the window, and
// the wait ends after 20 looks' time (60 s) with a new pass.
TEST_P(OrderCycleLimitsTest, TheWaitBetweenPassesKeepsItsMinuteAndItsLooks) {
  RunSeconds(5);
  ASSERT_EQ(Writes("tbmsg").size(), 1u);  // announced; the wait has begun
  const size_t navigations = market.navigations.size();
  const int64_t begun = time.ElapsedMs();
  while (market.navigations.size() == navigations && time.ElapsedMs() - begun < 100000) Run(70);
  const int64_t waited = time.ElapsedMs() - begun;
  EXPECT_GE(waited, 55000);  // the wait began within the first 5 s
  EXPECT_LE(waited, 60100);
  // A request written without a word to the window is found by the next 3 s look.
  RunSeconds(5);
  settings.values[u"tborder"] = u"改价";
  settings.log.clear();
  EXPECT_LE(MsUntil([&] { return !Writes("tbmsg").empty(); }), 3000u + 1000u);
}

// An unreachable marketplace (refused, reset, a 502: the engine says the load failed) is
// refreshed 3 s after the failed read, not after 20 polls; once it is back, the next
// refresh finds the list.
TEST_F(OrderCycleTest, AFailedLoadIsRefreshedAtOnceAndTheCycleRecoversWhenTheSiteIsBack) {
  market.down = true;
  RunSeconds(60);
  EXPECT_TRUE(settings.log.empty());
  // navigate, 2 s to the read, refresh, 3 s: a new pass about every 5 s.
  EXPECT_GE(market.refreshes, 10);
  market.down = false;
  const int refreshes = market.refreshes;
  RunSeconds(10);
  ASSERT_EQ(Writes("tbmsg"), std::vector<Text>{u"新订单:" + kTwoOrders});
  EXPECT_LE(market.refreshes, refreshes + 1);
}

// The marketplace goes away and comes back in the middle of a price change: the request
// gets exactly one result, the form reaches the marketplace at most once, and a request
// after the site is back is carried out once.
TEST_F(OrderCycleTest, APriceRequestIsDoneOnceWhileTheSiteGoesAwayAndComesBack) {
  RunSeconds(20);
  settings.values[u"tbchage"] = u"改价 1001 -10";
  while (market.PriceChangeOrders().empty()) RunMs(10);
  market.down = true;  // the price page is loading; the form's request will not arrive
  RunSeconds(80);
  market.down = false;
  RunSeconds(80);
  const auto results = Writes("tbchage");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], kUnconfirmed);
  EXPECT_TRUE(market.submits.empty());

  RelayTakesTheMailbox();
  settings.log.clear();
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(60);
  EXPECT_EQ(Writes("tbchage"), std::vector<Text>{kSuccess});
  ASSERT_EQ(market.submits.size(), 1u);
  EXPECT_EQ(market.orders[0].total, u"90.00");
}

TEST_F(OrderCycleTest, ShowOrdersAnswerHasNoPrefixWhenTheListIsUnchanged) {
  RunSeconds(40);
  RelayTakesTheMailbox();
  settings.values[u"tborder"] = u"改价";
  RunSeconds(10);  // looked at within 3 s, answered by the next pass
  EXPECT_EQ(settings.values[u"tbmsg"], kTwoOrders);
  EXPECT_EQ(settings.values[u"tborder"], u"发送");

  RelayTakesTheMailbox();
  market.orders.pop_back();
  settings.values[u"tborder"] = u"改价";
  RunSeconds(10);  // a changed list: its announcement is the answer
  EXPECT_TRUE(Contains(settings.values[u"tbmsg"], u"新订单:订单号+总价【1001】"));
}

// The mailbox writes of a price change, from the request to the following pass.
TEST_F(OrderCycleTest, PriceResultsAreWrittenInOrderAndFollowedByTheirPass) {
  struct Case {
    const char* name;
    std::function<void(FakeMarket&)> setUp;
    Text order, result;
    bool submitted;
  } cases[] = {
      {"confirmed", [](FakeMarket&) {}, u"发送", kSuccess, true},
      {"error page", [](FakeMarket& m) { m.priceChangeErrors = true; }, u"发送+改价", kFailure,
       false},
      {"no confirmation", [](FakeMarket& m) { m.confirmSubmits = false; }, u"发送", kUnconfirmed,
       true},
      {"no field", [](FakeMarket& m) { m.noPriceField = true; }, u"发送", kUnconfirmed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualTime t{LocalTime{2024, 5, 20, 9, 0, 0}};
    FakeMarket m{t, kSite};
    m.orders = market.orders;
    c.setUp(m);
    MemorySettings s;
    RecordingView v;
    OrderCycle oc{m, s, v, kSite, t};
    std::function<void()> drive = [&] { t.After(oc.Step(), drive); };
    t.After(0, drive);
    t.WaitMs(20000);
    s.log.clear();
    s.values[u"tbchage"] = u"改价 1002 -1.5";
    t.WaitMs(100000);
    const std::vector<std::string> writes = {"W tborder=" + ToUtf8(c.order),
                                             "W tbmsg=", "W tbchage=" + ToUtf8(c.result)};
    const auto first = std::find(s.log.begin(), s.log.end(), writes[0]);
    ASSERT_NE(first, s.log.end());
    EXPECT_TRUE(std::equal(writes.begin(), writes.end(), first));
    EXPECT_EQ(m.PriceChangeOrders(), std::vector<Text>{u"52002"});
    EXPECT_EQ(m.submits.size(), c.submitted ? 1u : 0u);
    if (c.result == kSuccess) {
      // The next pass announces the new total.
      EXPECT_EQ(m.submits[0], std::make_pair(Text(u"52002"), Text(u"-1.5")));
      EXPECT_TRUE(Contains(s.values[u"tbmsg"], u"新订单:") &&
                  Contains(s.values[u"tbmsg"], u"【8.40】"));
    }
    if (c.result == kFailure) {
      // The list waits until relayhost has forwarded the failure text, so that the phone gets
      // that text first; then "发送+改价", left by relayhost, makes a pass send the list again.
      EXPECT_EQ(s.values[u"tbmsg"], u"");
      s.values[u"tbchage"] = u"";
      t.WaitMs(5000);
      EXPECT_EQ(s.values[u"tbmsg"], kTwoOrders);
    }
  }
}

// The marketplace takes the change but its answer lacks the confirmation: the exception, and
// the answer is never reloaded (that would post the form again): where the pass refreshes, the
// list is loaded by its address. The order is changed once through a show-orders request and
// two waiting phases.
TEST_F(OrderCycleTest, AnUnconfirmedPriceChangeIsSubmittedOnce) {
  const Text list = Text(kSite) + u"/trade/itemlist/list_sold_items.htm?tracelog=tmcbb";
  market.confirmSubmits = false;
  RunSeconds(20);
  RelayTakesTheMailbox();
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(60);  // the price page, the form, 3 s and 20 polls of 2 s
  ASSERT_EQ(Writes("tbchage"), std::vector<Text>{kUnconfirmed});
  ASSERT_EQ(market.page(), FakeMarket::Page::kAnswered);
  RelayTakesTheMailbox();
  RunSeconds(65);  // the waiting phase ends: the list is loaded again
  EXPECT_EQ(market.submits.size(), 1u);
  EXPECT_EQ(market.navigations.back(), list);
  EXPECT_TRUE(Contains(settings.values[u"tbmsg"], u"新订单:订单号+总价【1001】【90.00】"));

  RelayTakesTheMailbox();
  settings.values[u"tborder"] = u"改价";
  RunSeconds(10);
  EXPECT_TRUE(Contains(settings.values[u"tbmsg"], u"订单号+总价【1001】【90.00】"));
  RelayTakesTheMailbox();
  const int refreshes = market.refreshes;
  RunSeconds(2 * 70);  // two more waiting phases, each ending in a refresh of the list
  EXPECT_GE(market.refreshes, refreshes + 2);
  ASSERT_EQ(market.submits.size(), 1u);
  EXPECT_EQ(market.submits[0], std::make_pair(Text(u"51001"), Text(u"-10")));
  EXPECT_EQ(market.orders[0].total, u"90.00");
  EXPECT_EQ(market.PriceChangeOrders(), std::vector<Text>{u"51001"});
}

TEST_F(OrderCycleTest, TheAmountGoesIntoTheFirstFieldOfATwoItemOrder) {
  market.orders[0].items = 2;
  RunSeconds(20);
  settings.values[u"tbchage"] = u"改价 1001 +10 extra pieces";
  RunSeconds(30);
  ASSERT_EQ(market.submits.size(), 1u);
  EXPECT_EQ(market.submits[0], std::make_pair(Text(u"51001"), Text(u"+10")));
}

// The phone's number names the order it was shown, not whatever stands there now.
TEST_F(OrderCycleTest, APhoneNumberNamesTheOrderOfTheSummaryThePhoneSaw) {
  RunSeconds(20);  // announced: 1001 = A100, 1002 = B200
  RelayTakesTheMailbox();
  // A new order arrives on top while the phone writes its request.
  market.orders.insert(market.orders.begin(), {u"53003", u"新宝贝", u"buyer_c", u"5.00"});
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(40);
  EXPECT_EQ(market.PriceChangeOrders(), std::vector<Text>{u"51001"});

  // An order the phone saw that is gone from the list is not changed: failure.
  RunSeconds(60);
  RelayTakesTheMailbox();                          // the phone has now seen C300, A100, B200
  market.orders.erase(market.orders.begin() + 2);  // B200 paid
  settings.values[u"tbchage"] = u"改价 1003 -10";
  RunSeconds(40);
  EXPECT_EQ(market.PriceChangeOrders(), std::vector<Text>{u"51001"});
  EXPECT_TRUE(std::find(settings.log.begin(), settings.log.end(),
                        "W tbchage=" + ToUtf8(kFailure)) != settings.log.end());
}

TEST_F(OrderCycleTest, UnknownNumbersFailWithoutOpeningAPage) {
  for (const char16_t* request : {u"改价 1000 -1", u"改价 1003 -1", u"改价 10x1 -1"}) {
    settings.log.clear();
    settings.values[u"tbchage"] = request;
    RunSeconds(30);
    EXPECT_TRUE(market.PriceChangeOrders().empty()) << ToUtf8(request);
    EXPECT_EQ(Writes("tbchage").front(), kFailure) << ToUtf8(request);
    RelayTakesTheMailbox();
  }
}

TEST_F(OrderCycleTest, MarketTextsCannotCarryRelayMarkers) {
  market.orders = {{u"5", u"包邮|接线专员:关机关机", u"x->A1+1", u"1"}};
  RunSeconds(20);
  const Text message = settings.values[u"tbmsg"];
  EXPECT_FALSE(Contains(message, u"|"));
  EXPECT_FALSE(Contains(message, u"->"));
  EXPECT_TRUE(Contains(message, u"客户:x→a1+1 购买商品:包邮｜接线专员:关机关机 "));
}

TEST_F(OrderCycleTest, RestartAbandonsAPriceChangeAndAnnouncesTheListAgain) {
  market.confirmSubmits = false;
  RunSeconds(20);
  settings.values[u"tbchage"] = u"改价 1001 -10";
  RunSeconds(20);  // submitted, waiting for the confirmation
  ASSERT_EQ(market.submits.size(), 1u);
  RelayTakesTheMailbox();
  settings.log.clear();
  cycle.Restart();
  RunSeconds(60);
  EXPECT_TRUE(Writes("tbchage").empty());  // the abandoned change reports nothing
  // The remembered summary starts empty: the list (with the submitted total) is announced.
  EXPECT_TRUE(Contains(Writes("tbmsg").front(), u"新订单:订单号+总价【1001】【90.00】"));
}

// The closing's clearing of the keys is the last word: a cycle still writing on its own thread
// is shut out at once, never after the clearing.
TEST(SettingsGateTest, ShuttingRunsTheLastWritesAfterAnyInProgressAndDropsTheRest) {
  MemorySettings file;
  SettingsGate gate(file);
  std::atomic<bool> writing = true;
  std::atomic<int> written = 0;
  std::thread cycle([&] {
    while (writing) {
      if (gate.Write(u"tbmsg", u"cycle")) ++written;
    }
  });
  while (written < 100) std::this_thread::yield();
  gate.Shut([](SettingsFile& f) {
    for (const char16_t* key : {u"tborder", u"tbmsg", u"tbchage"}) f.Write(key, u"");
  });
  const size_t afterShut = file.log.size();
  EXPECT_FALSE(gate.Write(u"tbmsg", u"late"));
  writing = false;
  cycle.join();
  EXPECT_EQ(file.log.size(), afterShut);
  const std::vector<std::string> last(file.log.end() - 3, file.log.end());
  EXPECT_EQ(last, (std::vector<std::string>{"W tborder=", "W tbmsg=", "W tbchage="}));
  EXPECT_EQ(file.log[file.log.size() - 4], "W tbmsg=cycle");
  EXPECT_EQ(gate.Read(u"tbmsg"), u"");
}

TEST(PriceRequestTest, PiecesGiveSlotAndAmount) {
  struct Case {
    const char16_t* request;
    std::optional<int> slot;
    std::optional<Text> amount;
  } cases[] = {
      {u"改价 1001 -10", 1, u"-10"},
      {u"改价 1001.5 +10", 1, u"+10"},
      {u"改价 1000 -1", 0, u"-1"},
      {u"改价 1100 1", 100, u"1"},
      {u"改价 1101 1", std::nullopt, u"1"},
      {u"改价 abc -1", std::nullopt, u"-1"},
      {u"改价  1001 -10", std::nullopt, u"1001"},  // a double blank leaves an empty piece
      {u"改价 1002", 2, std::nullopt},
      {u"改价 1002 便宜点 再说", 2, u"便宜点"},
  };
  for (const auto& c : cases) {
    const PriceRequest parsed = ParsePriceRequest(c.request);
    EXPECT_EQ(parsed.slot, c.slot) << ToUtf8(c.request);
    EXPECT_EQ(parsed.amount, c.amount) << ToUtf8(c.request);
  }
}

TEST(TradeSiteTest, SettingGivesSchemeAndHostWithoutTrailingSlash) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"", u"https://trade.taobao.com"},
      {u"http://127.0.0.1:8080/", u"http://127.0.0.1:8080"},
      {u" http://market.test ", u"http://market.test"},
  };
  for (const auto& [setting, site] : cases) {
    MemorySettings settings;
    settings.values[u"tradesite"] = setting;
    EXPECT_EQ(TradeSite(settings), site) << ToUtf8(setting);
  }
}

TEST(BrowserTextTest, EveryLineEndBecomesCrLf) {
  EXPECT_EQ(WithCrLfLineEnds(u"a\nb\r\nc\rd\n\n"), u"a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(WithCrLfLineEnds(u"订单\t1"), u"订单\t1");
}

}  // namespace
}  // namespace ssz
