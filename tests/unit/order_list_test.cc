#include "pricetool/order_list.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/fake_market.h"
#include "base/lower_case.h"

namespace ssz {
namespace {

using testing::MarketOrder;
using testing::RenderedListText;

TEST(OrderListTest, OrdersWithPriceLinkAreNumberedInPageOrder) {
  const std::vector<MarketOrder> page = {
      {u"2024001", u"Red Dress 夏季", u"Buyer_A", u"100.00"},
      {u"2024002", u"已付款的宝贝", u"buyer_b", u"50.00", /*awaitingPayment=*/false},
      {u"2024003", u"手机壳", u"买家三", u"9.90"},
  };
  const auto orders = CutOrderList(RenderedListText(page));
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0], (ListedOrder{u"2024001", u"reddress夏季", u"buyer_a", u"100.00"}));
  EXPECT_EQ(orders[1], (ListedOrder{u"2024003", u"手机壳", u"买家三", u"9.90"}));
  // The paid order takes no number: 1001 and 1002 stay consecutive.
  EXPECT_EQ(OrderSummaryText(orders),
            u"订单号+总价【1001】【100.00】客户:buyer_a 购买商品:reddress夏季 "
            u"订单号+总价【1002】【9.90】客户:买家三 购买商品:手机壳 ");
}

TEST(OrderListTest, TitleIsCutToThirtyCharactersAfterItsBlanksGo) {
  const Text longTitle = u"ABCDEFGHIJ KLMNOPQRST UVWXYZ0123 456789";
  const auto orders = CutOrderList(RenderedListText({{u"1", longTitle, u"b", u"1"}}));
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].title, u"abcdefghijklmnopqrstuvwxyz0123");
}

// Every letter that has a lower case gets it, not only A-Z: accented Latin, Greek, Cyrillic,
// the full-width letters; what has none (digits, Chinese, lower case already) stays.
TEST(OrderListTest, EveryLetterWithALowerCaseIsLowered) {
  const struct {
    const char16_t* text;
    const char16_t* lower;
  } cases[] = {
      {u"ABCZ", u"abcz"},
      {u"ÀÉÖØÞ", u"àéöøþ"},
      {u"ĀĂŁŽ", u"āăłž"},
      {u"ΑΒΓΩΆ", u"αβγωά"},
      {u"АБЯЁЇ", u"абяёї"},
      {u"ＡＢＺ", u"ａｂｚ"},
      {u"ḀỸ", u"ḁỹ"},
      // As the platform: title-case digraphs and compatibility letters stay.
      {u"\u01C5\u2126\u212A\u212B\u1E9E", u"\u01C5\u2126\u212A\u212B\u1E9E"},
      {u"×÷ß09买家ａ", u"×÷ß09买家ａ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LowerCase(c.text), c.lower) << ToUtf8(c.text);
    const auto orders = CutOrderList(RenderedListText({{u"1", c.text, c.text, u"1"}}));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].title, c.lower) << ToUtf8(c.text);
    EXPECT_EQ(orders[0].buyer, c.lower) << ToUtf8(c.text);
  }
}

TEST(OrderListTest, RunsOfBlanksShrinkTwiceOver) {
  // Eight blanks become two, so the order number still ends at the first blank; the buyer's
  // name ends at the first blank after the complaint link.
  const Text text =
      u"不显示已关闭的订单\r\n订单编号：77        成交时间：12:00\r\nT\r\n123456789投诉维权 "
      u"NAME  X关闭交易 5修改价格\r\n快递单打印";
  const auto orders = CutOrderList(text);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0], (ListedOrder{u"77", u"t", u"name", u"5"}));
}

// A block whose markers are missing still gives an entry with whatever the rules give. The
// area keeps the first character of "快递单打印", which ends the last block.
TEST(OrderListTest, MissingMarkersGiveTheCutsTheRulesDefine) {
  struct Case {
    const char16_t* block;
    ListedOrder expected;
  } cases[] = {
      // No ":": the title starts at the third character; no "投诉维权": from the fifth.
      {u"1234 abcdefg修改价格", {u"1234", u"34abcdefg修改价格快", u"", u"abcdefg"}},
      // No blank at all: an empty order number, the buyer runs to the end.
      {u"x:yzTITLE修改价格", {u"", u"title修改价格快", u"title修改价格快", u"title"}},
      // "投诉维权" closer than ten characters: the title keeps everything.
      {u"9 a:bcTT投诉维权-me 关闭交易-7修改价格",
       {u"9", u"tt投诉维权-me关闭交易-7修改价格快", u"me", u"7"}},
  };
  for (const Case& c : cases) {
    const Text text = u"不显示已关闭的订单\r\n订单编号：" + Text(c.block) + u"\r\n快递单打印";
    const auto orders = CutOrderList(text);
    ASSERT_EQ(orders.size(), 1u) << ToUtf8(c.block);
    EXPECT_EQ(orders[0], c.expected) << ToUtf8(c.block);
  }
}

TEST(OrderListTest, OnlyTheOrderAreaCounts) {
  // An order before the area's start and one after its end are not read; without CR LF the
  // whole area is its own first line and is dropped.
  const Text outside =
      u"订单编号：1 a:bcd修改价格\r\n不显示已关闭的订单\r\n订单编号：2 a:bcd修改价格"
      u"\r\n快递单打印\r\n订单编号：3 a:bcd修改价格\r\n";
  const auto orders = CutOrderList(outside);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].orderNumber, u"2");
  EXPECT_TRUE(CutOrderList(u"不显示已关闭的订单 订单编号：2 a:bcd修改价格 快递单打印").empty());
  EXPECT_TRUE(CutOrderList(u"").empty());
}

TEST(OrderListTest, MoreThanAHundredOrdersAreAllListed) {
  std::vector<MarketOrder> page;
  for (int i = 1; i <= 105; ++i)
    page.push_back({FromUtf8(std::to_string(9000 + i)), u"t", u"b", u"1"});
  const auto orders = CutOrderList(RenderedListText(page));
  ASSERT_EQ(orders.size(), 105u);
  const Text summary = OrderSummaryText(orders);
  EXPECT_TRUE(Contains(summary, u"【1105】【1】客户:b 购买商品:t "));
  EXPECT_EQ(orders.back().orderNumber, u"9105");
}

}  // namespace
}  // namespace ssz
