// The simulator's list, as Chromium renders it, cuts into the right orders by the
// assistant's own cutting: from the committed fixture everywhere, and from a live rendering
// of a long mixed list where Chromium is installed.
#include <gtest/gtest.h>

#include "money.h"
#include "order_book.h"
#include "pricetool/order_list.h"
#include "rendered_list.h"
#include "running_market.h"

namespace ssz {
// Failures show the fields as text.
void PrintTo(const ListedOrder& order, std::ostream* out) {
  *out << "{" << ToUtf8(order.orderNumber) << " | " << ToUtf8(order.title) << " | "
       << ToUtf8(order.buyer) << " | " << ToUtf8(order.total) << "}";
}
}  // namespace ssz

namespace marketsim::testing {
namespace {

using ssz::FromUtf8;
using ssz::ListedOrder;

const std::string kData = SSZ_MARKETSIM_TEST_DATA;

TEST(ListCuttingTest, TheCapturedRenderingCutsIntoTheWaitingOrders) {
  const std::optional<std::string> rendered = ReadFile(kData + "/sold_items_rendered.txt");
  ASSERT_TRUE(rendered);
  // The orders of sold_items.orders that wait for payment, as the cutting gives them: lower
  // case, blanks removed from the title, titles cut to 30 characters, the buyer up to a blank.
  const std::vector<ListedOrder> expected = {
      {u"3101234567890", u"niceredshoessize42", u"buyer_a", u"128.00"},
      {u"3101234567892", u"超长的宝贝标题超长的宝贝标题超长的宝贝标题超长的宝贝标题ab", u"小明同学",
       u"1234.50"},
      {u"3101234567894", u"a<b>&\"quoted\"title:x", u"tom&jerry", u"5.00"},
      {u"3101234567895", u"y", u"x", u"0.01"},
  };
  EXPECT_EQ(ssz::CutOrderList(FromUtf8(*rendered)), expected);
}

TEST(ListCuttingTest, ChromiumsRenderingOfALongMixedListCutsIntoEveryWaitingOrder) {
  const std::optional<std::string> chromium = FindChromium();
  if (!chromium) GTEST_SKIP() << "Chromium is not installed (/usr/bin/chromium or $SSZ_CHROMIUM)";
  // 160 orders: every third paid or closed, some with a second item; over 100 wait.
  std::vector<SoldOrder> orders = GenerateOrders(160);
  for (size_t i = 0; i < orders.size(); ++i) {
    if (i % 3 == 1) orders[i].state = i % 2 ? OrderState::kPaid : OrderState::kClosed;
    if (i % 4 == 0) orders[i].titles.push_back("Second ITEM " + std::to_string(i));
  }
  RunningMarket sim;
  sim.market.SetOrders(orders);
  sim.Control("POST", "/control/login");

  std::string error;
  const std::optional<std::string> rendered = RenderListInChromium(*chromium, sim.Origin(), error);
  ASSERT_TRUE(rendered) << error;
  // Generated buyers and titles hold no blanks and no capitals: they come out as given.
  std::vector<ListedOrder> expected;
  for (const SoldOrder& order : orders) {
    if (order.state != OrderState::kWaiting) continue;
    expected.push_back({FromUtf8(order.number), FromUtf8(order.titles[0]), FromUtf8(order.buyer),
                        FromUtf8(FormatYuan(order.totalFen))});
  }
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(ssz::CutOrderList(FromUtf8(*rendered)), expected);
}

}  // namespace
}  // namespace marketsim::testing
