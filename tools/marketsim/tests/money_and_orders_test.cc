/*
 * Tests how amounts typed in yuan are read into fen and written back with two decimals. Also tests
 * the tab-separated order text: that it survives a parse and format round trip, that errors start
 * with the faulty line's number, that generated orders come out as expected, and that the demo
 * order file parses.
 */
#include <gtest/gtest.h>

#include "money.h"
#include "order_book.h"
#include "rendered_list.h"

namespace marketsim {
namespace {

// Accepted: an optional sign, digits, at most two decimals with digits on both sides of the point,
// and blanks around the whole. For example, "-0.01" gives -1 fen. Refused: units, a fullwidth
// minus, grouping commas, exponents, a blank after the sign, and a 13-digit amount.
TEST(MoneyTest, TypedAmountsAreReadAsTheMarketplaceReadsThem) {
  struct Case {
    const char* typed;
    std::optional<int64_t> fen;
  };
  const Case cases[] = {
      {"-10", -1000},
      {"+10", 1000},
      {"10", 1000},
      {"0", 0},
      {"3.5", 350},
      {"-0.01", -1},
      {" -10 ", -1000},
      {"128.00", 12800},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"10元", std::nullopt},
      {"－10", std::nullopt},
      {"1,000", std::nullopt},
      {"1.234", std::nullopt},
      {"1.", std::nullopt},
      {".5", std::nullopt},
      {"--10", std::nullopt},
      {"1e3", std::nullopt},
      {"- 10", std::nullopt},
      {"9999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseYuan(c.typed), c.fen) << "typed: " << c.typed;
}

// The fen are shown as yuan with two decimals: 5 gives "0.05" and -350 gives "-3.50".
TEST(MoneyTest, AmountsAreWrittenWithTwoDecimals) {
  EXPECT_EQ(FormatYuan(12800), "128.00");
  EXPECT_EQ(FormatYuan(5), "0.05");
  EXPECT_EQ(FormatYuan(-350), "-3.50");
  EXPECT_EQ(FormatYuan(0), "0.00");
}

// Parsing skips '#' lines and blank lines and accepts CR LF endings. Formatting writes only the
// orders, with totals such as "5.5" and "0" shown as "5.50" and "0.00".
TEST(OrderBookTest, TheTextFormatRoundTrips) {
  const std::string text =
      "# number, state, total, buyer, titles\n"
      "1001\twaiting\t128.00\tBuyer_A\tRed Shoes 42\n"
      "\n"
      "1002\tpaid\t5.5\t小明\t茶杯\t茶壶\r\n"
      "1003\tclosed\t0\tc\tt\n";
  const ParsedOrders parsed = ParseOrders(text);
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.orders.size(), 3u);
  EXPECT_EQ(parsed.orders[1].number, "1002");
  EXPECT_EQ(parsed.orders[1].state, OrderState::kPaid);
  EXPECT_EQ(parsed.orders[1].totalFen, 550);
  EXPECT_EQ(parsed.orders[1].buyer, "小明");
  EXPECT_EQ(parsed.orders[1].titles, (std::vector<std::string>{"茶杯", "茶壶"}));
  EXPECT_EQ(FormatOrders(parsed.orders),
            "1001\twaiting\t128.00\tBuyer_A\tRed Shoes 42\n"
            "1002\tpaid\t5.50\t小明\t茶杯\t茶壶\n"
            "1003\tclosed\t0.00\tc\tt\n");
}

TEST(OrderBookTest, AFaultyLineIsNamedAndNothingIsTaken) {
  const std::pair<const char*, const char*> cases[] = {
      {"1001\twaiting\t1.00\tbuyer", "line 1: needs number"},
      {"1001\twaiting\t1.00\tb\tt\n12a\twaiting\t1.00\tb\tt", "line 2: the order number"},
      {"1001\tsold\t1.00\tb\tt", "line 1: the state"},
      {"1001\twaiting\t-1.00\tb\tt", "line 1: the total"},
      {"1001\twaiting\tfree\tb\tt", "line 1: the total"},
      {"1001\twaiting\t1.00\t\tt", "line 1: a buyer or title"},
      {"1001\twaiting\t1.00\tb\tt\x01", "line 1: a buyer or title"},
      {"1001\twaiting\t1\tb\tt\n1001\tpaid\t1\tb\tt", "line 2: the order number 1001 is listed"},
  };
  for (const auto& [text, error] : cases) {
    const ParsedOrders parsed = ParseOrders(text);
    // rfind(error, 0) == 0 tests that the message starts with the expected text. A duplicate
    // number is reported against its second line.
    EXPECT_EQ(parsed.error.rfind(error, 0), 0u) << text << " gave: " << parsed.error;
  }
}

// Neighbouring generated orders differ in number, total and buyer, and all of them survive
// formatting and parsing.
TEST(OrderBookTest, GeneratedOrdersAreDistinctAndWaiting) {
  const std::vector<SoldOrder> orders = GenerateOrders(120);
  ASSERT_EQ(orders.size(), 120u);
  for (size_t i = 0; i < orders.size(); ++i) {
    EXPECT_EQ(orders[i].state, OrderState::kWaiting);
    if (i > 0) {
      EXPECT_NE(orders[i].number, orders[i - 1].number);
      EXPECT_NE(orders[i].totalFen, orders[i - 1].totalFen);
      EXPECT_NE(orders[i].buyer, orders[i - 1].buyer);
    }
  }
  EXPECT_EQ(ParseOrders(FormatOrders(orders)).orders.size(), 120u);
}

// The demo order file must parse without error into five orders.
TEST(OrderBookTest, TheDemoOrdersAreReadable) {
  const std::optional<std::string> text = testing::ReadFile(SSZ_MARKETSIM_DEMO_ORDERS);
  ASSERT_TRUE(text);
  const ParsedOrders parsed = ParseOrders(*text);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.orders.size(), 5u);
}

}  // namespace
}  // namespace marketsim
