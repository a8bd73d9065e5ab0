// The price-change conversations between the phone, the relay loop and the assistant's
// order cycle, all on one virtual clock over one setup.ini.
#include <gmock/gmock.h>

#include <map>

#include "../support/fake_market.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_cycle.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using testing::FakeMarket;
using testing::SilentView;

// The assistant's view of setup.ini: the same keys, but each of its writes reaches the file
// `writeDelayMs` after the one before, as when the other process is paused between them.
// The assistant reads its own writes at once.
class AssistantSettings : public SettingsFile {
 public:
  AssistantSettings(SettingsFile& file, VirtualTime& time) : file_(file), time_(time) {}
  Text Read(TextView key) override {
    const auto pending = pending_.find(Text(key));
    return pending != pending_.end() ? pending->second : file_.Read(key);
  }
  bool Write(TextView key, TextView value) override {
    if (writeDelayMs == 0) return file_.Write(key, value);
    pending_[Text(key)] = Text(value);
    ++inFlight_;
    time_.After(uint64_t{inFlight_} * writeDelayMs, [this, k = Text(key), v = Text(value)] {
      file_.Write(k, v);
      --inFlight_;
      if (const auto it = pending_.find(k); it != pending_.end() && it->second == v)
        pending_.erase(it);
    });
    return true;
  }
  uint32_t writeDelayMs = 0;

 private:
  SettingsFile& file_;
  VirtualTime& time_;
  std::map<Text, Text> pending_;
  uint32_t inFlight_ = 0;
};

const Text kSite = u"http://market.test";

class PriceExchange : public RelayScenario {
 protected:
  PriceExchange() {
    world.OpenRelayConversation();
    market.orders = {{u"51001", u"连衣裙", u"buyer_a", u"100.00"},
                     {u"52002", u"手机壳", u"buyer_b", u"9.90"}};
    time.After(1000, [this] { Drive(); });  // the window's timer starts the cycle
  }
  void Drive() {
    time.After(cycle.Step(), [this] { Drive(); });
  }
  // Phone texts without the RouteTag, after the test message.
  std::vector<Text> Phone() const {
    std::vector<Text> texts;
    for (Text t : PhoneTextsAfterTest()) texts.push_back(t.substr(0, t.size() - Tag().size()));
    return texts;
  }

  FakeMarket market{time, kSite};
  AssistantSettings assistantSettings{settings, time};
  SilentView view;
  OrderCycle cycle{market, assistantSettings, view, kSite, time};
};

const Text kList =
    u"订单号+总价【1001】【100.00】客户:buyer_a 购买商品:连衣裙 订单号+总价【1002】【9.90】"
    u"客户:buyer_b 购买商品:手机壳 ";
const Text kLowered =
    u"订单号+总价【1001】【90.00】客户:buyer_a 购买商品:连衣裙 订单号+总价【1002】【9.90】"
    u"客户:buyer_b 购买商品:手机壳 ";

TEST_F(PriceExchange, ThePhoneSeesTheOrdersAndLowersAPrice) {
  On(12, 1, 0, [this] { world.PhoneAnswers(u"改价改价"); });
  On(12, 2, 0, [this] { world.PhoneAnswers(u"改价 1001 －10"); });
  ForwardUntil(12, 4, 0);
  EXPECT_THAT(Phone(), ElementsAre(u"新订单:" + kList, u"查询请求已接受，请稍后。。。", kList,
                                   u"改价请求已接受，请稍后。。。",
                                   u"改价成功，将重新发送改价后订单情况。请稍等。。。。",
                                   u"新订单:" + kLowered));
  EXPECT_EQ(market.submits, (std::vector<std::pair<Text, Text>>{{u"51001", u"-10"}}));
}

TEST_F(PriceExchange, AFailedChangeIsFollowedByTheOrderList) {
  market.priceChangeErrors = true;
  On(12, 1, 0, [this] { world.PhoneAnswers(u"改价 1002 +5"); });
  ForwardUntil(12, 3, 0);
  EXPECT_THAT(Phone(), ElementsAre(u"新订单:" + kList, u"改价请求已接受，请稍后。。。",
                                   u"改价失败，将重新发送改价后订单情况。请稍等。。。。", kList));
  EXPECT_TRUE(market.submits.empty());
}

TEST_F(PriceExchange, RelayPassesBetweenTheAssistantsWritesLoseNoText) {
  // Ten seconds between each of the assistant's writes: relay passes (every few seconds) see
  // "发送" long before the text beside it, and a result's "发送" while the request is still
  // in tbchage (the request stays there for the assistant, and the result follows later).
  assistantSettings.writeDelayMs = 10000;
  On(12, 1, 0, [this] { world.PhoneAnswers(u"改价改价"); });
  On(12, 2, 0, [this] { world.PhoneAnswers(u"改价 1001 -10"); });
  ForwardUntil(12, 5, 0);
  EXPECT_THAT(Phone(), ElementsAre(u"新订单:" + kList, u"查询请求已接受，请稍后。。。", kList,
                                   u"改价请求已接受，请稍后。。。",
                                   u"改价成功，将重新发送改价后订单情况。请稍等。。。。",
                                   u"新订单:" + kLowered));
  EXPECT_EQ(market.submits.size(), 1u);
}

TEST_F(PriceExchange, NoOrdersNoticeReachesThePhoneOnceAndOnRequest) {
  market.orders.clear();
  On(12, 5, 0, [this] { world.PhoneAnswers(u"改价改价"); });
  ForwardUntil(12, 8, 0);
  EXPECT_THAT(Phone(),
              ElementsAre(u"目前还没有<等待买家付款>的订单", u"查询请求已接受，请稍后。。。",
                          u"目前还没有<等待买家付款>的订单"));
}

}  // namespace
}  // namespace ssz
