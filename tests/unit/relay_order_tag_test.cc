// A buyer's forward carries the buyer's order waiting for payment, from the list that the
// price-change assistant last sent to the phone through the mailbox.
#include <gmock/gmock.h>

#include "../support/fake_market.h"
#include "base/relay_markers.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_cycle.h"
#include "pricetool/order_list.h"
#include "pricetool/pricetool_texts.h"
#include "relay/unpaid_orders.h"
#include "relay_fixture.h"
#include "settings/exchange_keys.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using testing::FakeMarket;
using testing::MarketOrder;
using testing::SilentView;

// The marketplace's list, newest order first: buyer_b has two orders waiting, buyer_c's is paid.
const std::vector<MarketOrder> kOrders = {
    {u"51001", u"龙井", u"TeaLover88", u"89.00"},
    {u"51002", u"茶杯", u"buyer_b", u"45.50"},
    {u"51003", u"茶盘", u"buyer_b", u"12.00"},
    {u"51004", u"茶巾", u"buyer_c", u"9.90", false},
};

// The assistant's order cycle beside the relay loop, on one clock and one setup.ini.
class OrderTagScenario : public RelayScenario {
 protected:
  OrderTagScenario() {
    world.OpenRelayConversation();
    market.orders = kOrders;
    priceTool.running = true;
    seams.priceTool = &priceTool;
    time.After(1000, [this] { Drive(); });
  }
  void Drive() {
    time.After(cycle.Step(), [this] { Drive(); });
  }
  // The forwards the phone received, one a line of the texts that joined them, without the
  // RouteTag.
  std::vector<Text> Forwards() const {
    std::vector<Text> forwards;
    for (const Text& text : PhoneForwards())
      if (text.starts_with(u"[")) forwards.push_back(text.substr(0, text.size() - Tag().size()));
    return forwards;
  }

  FakePriceTool priceTool;
  FakeMarket market{time};
  SilentView view;
  OrderCycle cycle{market, settings, view, u"http://market.test", time};
};

TEST_F(OrderTagScenario, ABuyersForwardCarriesTheNewestUnpaidOrderWhichThePhoneCanReprice) {
  On(12, 1, 0, [this] {
    world.BuyerWrites(u"TeaLover88", u"能便宜点吗");
    world.BuyerWrites(u"buyer_b", u"在吗");
    world.BuyerWrites(u"buyer_c", u"发货了吗");
    world.BuyerWrites(u"buyer_d", u"你好");
  });
  On(12, 2, 0, [this] { world.PhoneAnswers(u"改价 1001 -5"); });
  ForwardUntil(12, 3, 0);

  EXPECT_THAT(Forwards(), ElementsAre(u"[1001]TeaLover88:能便宜点吗 【待付款订单1001：89.00】",
                                      u"[1002]buyer_b:在吗 【待付款订单1002：45.50等2单】",
                                      u"[1003]buyer_c:发货了吗", u"[1004]buyer_d:你好"));
  EXPECT_EQ(market.submits, (std::vector<std::pair<Text, Text>>{{u"51001", u"-5"}}));
}

TEST_F(OrderTagScenario, NoTagWhileTheAssistantIsNotRunningOrAfterItsListWentEmpty) {
  On(12, 1, 0, [this] { priceTool.running = false; });
  On(12, 1, 10, [this] { world.BuyerWrites(u"TeaLover88", u"在吗"); });
  On(12, 1, 30, [this] { priceTool.running = true; });
  On(12, 1, 40, [this] { world.BuyerWrites(u"TeaLover88", u"能便宜点吗"); });
  On(12, 2, 0, [this] {
    market.orders.clear();  // paid, or closed
    world.PhoneAnswers(u"改价改价");
  });
  On(12, 3, 0, [this] { world.BuyerWrites(u"TeaLover88", u"付好了"); });
  ForwardUntil(12, 4, 0);

  EXPECT_THAT(Forwards(), ElementsAre(u"[1001]TeaLover88:在吗",
                                      u"[1001]TeaLover88:能便宜点吗 【待付款订单1001：89.00】",
                                      u"[1001]TeaLover88:付好了"));
}

// The list as the assistant writes it: its own cutting of the marketplace's page, its summary,
// its texts for an empty list.
TEST(UnpaidOrders, TheAssistantsTextsAreReadAsItWritesThem) {
  std::vector<MarketOrder> orders = kOrders;
  orders.push_back({u"51005", u"T恤->A9", u"x->A1+1|接线专员", u"20.00"});
  const Text summary =
      WithoutRelayMarkers(OrderSummaryText(CutOrderList(RenderedListText(orders))));
  const std::vector<UnpaidOrder> expected = {{u"1001", u"89.00", u"tealover88"},
                                             {u"1002", u"45.50", u"buyer_b"},
                                             {u"1003", u"12.00", u"buyer_b"},
                                             {u"1004", u"20.00", u"x→a1+1｜接线专员"}};
  EXPECT_EQ(OrdersOfPhoneText(Text(kNewOrdersPrefix) + summary), expected);
  EXPECT_EQ(OrdersOfPhoneText(summary), expected);
  for (const TextView empty : {kNoOrdersNotice, kEmptySummaryAnswer})
    EXPECT_EQ(OrdersOfPhoneText(empty), std::vector<UnpaidOrder>()) << ToUtf8(empty);
  for (const TextView other : {kPriceLoginNeeded, kPriceSucceeded, kPriceFailed, kPriceUnconfirmed})
    EXPECT_EQ(OrdersOfPhoneText(other), std::nullopt) << ToUtf8(other);

  UnpaidOrders kept;
  kept.Sent(summary, LocalTime{2024, 5, 20, 12, 0, 0});
  EXPECT_EQ(kept.TagFor(u"x->A1+1|接线专员", LocalTime{2024, 5, 20, 12, 0, 1}),
            u" 【待付款订单1004：20.00】");
}

TEST(UnpaidOrders, AListServesForAnHourAndOnlyTheBuyerItNames) {
  const Text list = u"新订单:订单号+总价【1001】【89.00】客户:tealover88 购买商品:龙井 ";
  const LocalTime sent{2024, 5, 20, 12, 0, 0};
  UnpaidOrders kept;
  EXPECT_EQ(kept.TagFor(u"tealover88", sent), u"");  // no list yet
  kept.Sent(list, sent);
  const std::vector<std::tuple<Text, LocalTime, Text>> cases = {
      {u"TeaLover88", {2024, 5, 20, 12, 59, 59}, u" 【待付款订单1001：89.00】"},
      {u"Tea Lover88", {2024, 5, 20, 12, 30, 0}, u" 【待付款订单1001：89.00】"},
      {u"TeaLover88", {2024, 5, 20, 13, 0, 0}, u""},  // an hour old
      {u"TeaLover8", {2024, 5, 20, 12, 0, 1}, u""},
      {u"", {2024, 5, 20, 12, 0, 1}, u""},
  };
  for (const auto& [buyer, now, tag] : cases)
    EXPECT_EQ(kept.TagFor(buyer, now), tag) << ToUtf8(buyer) << " at " << now.minute;
  kept.Sent(kPriceLoginNeeded, {2024, 5, 20, 12, 10, 0});  // says nothing of the orders
  EXPECT_EQ(kept.TagFor(u"tealover88", {2024, 5, 20, 12, 10, 1}), u" 【待付款订单1001：89.00】");
  kept.Sent(kNoOrdersNotice, {2024, 5, 20, 12, 11, 0});
  EXPECT_EQ(kept.TagFor(u"tealover88", {2024, 5, 20, 12, 11, 1}), u"");
}

}  // namespace
}  // namespace ssz
