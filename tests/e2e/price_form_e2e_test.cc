// The order cycle with the DevTools engine, in Debian's Chromium, against the marketplace
// simulator, which takes a price change without confirming it: the form reaches the
// marketplace once, though the cycle goes on through the exception, a show-orders request and
// two waiting phases (a reload of the form's answer would post the form again). The cycle
// runs on the machine's clock, stepped as the window steps it; the test waits for what the
// mailbox and the engine show, each within a budget of real time well above the cycle's own
// limits.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "../support/memory_seams.h"
#include "../win32/win32_test_support.h"
#include "base/win32/win32_clock.h"
#include "price_cycle_e2e.h"
#include "pricetool/order_cycle.h"
#include "pricetool/win32/devtools_browser.h"

namespace ssz {
namespace {

const Text kUnconfirmed = u"改价异常，将重新发送改价后订单情况。请稍等。。。。";

class PriceFormEndToEnd : public e2e::PriceCycleTest {
 protected:
  void SetUp() override { StartCycle(L"ssz_price_form", "--logged-in"); }
  // The cycle refreshed after `mark` (of the engine's notes) and began a pass after that.
  bool NewPassAfterRefreshSince(size_t mark) const {
    const auto& asked = browser_->asked;
    for (size_t i = mark; i < asked.size(); ++i) {
      if (asked[i] != "refresh") continue;
      for (size_t j = i + 1; j < asked.size(); ++j)
        if (asked[j] == "navigate") return true;
    }
    return false;
  }
};

TEST_F(PriceFormEndToEnd, AnUnconfirmedPriceChangeReachesTheMarketplaceOnce) {
  const std::string once = "3201800012345\tadjustFee_3201800012345_1=-10\taccepted\n";
  ASSERT_TRUE(RunUntil(120, [&] { return MessageHas(u"新订单:订单号+总价【1001】【89.00】"); }))
      << "the list was not announced";
  RelayTakesTheMailbox();
  ASSERT_EQ(market_->Http(L"POST", L"/control/fail?kind=unconfirmed&page=submit"), "planned\n");
  Key(u"tbchage") = u"改价 1001 -10";
  // The cycle's own limits: the page's 21 s, then the answer's 43 s.
  ASSERT_TRUE(RunUntil(180, [&] { return Key(u"tbchage") == kUnconfirmed; }))
      << "no exception result; submissions: " << market_->Submissions();
  EXPECT_EQ(market_->Submissions(), once);

  // The waiting phase (a minute) ends: the list is read again, with the total changed once.
  RelayTakesTheMailbox();
  ASSERT_TRUE(RunUntil(180, [&] { return MessageHas(u"新订单:订单号+总价【1001】"); }));
  EXPECT_TRUE(MessageHas(u"【79.00】")) << ToUtf8(Key(u"tbmsg"));
  EXPECT_EQ(market_->Submissions(), once);

  // A show-orders request, then a second waiting phase that ends in a new pass.
  RelayTakesTheMailbox();
  Key(u"tborder") = u"改价";
  ASSERT_TRUE(RunUntil(120, [&] { return Key(u"tborder") == u"发送"; }));
  EXPECT_EQ(Key(u"tbmsg"), u"订单号+总价【1001】【79.00】客户:tea_lover88 购买商品:longjingtea ");
  RelayTakesTheMailbox();
  // The answer's own refresh and its pass are noted by now; the waiting phase's refresh and
  // the pass after it come next.
  const size_t mark = browser_->asked.size();
  ASSERT_TRUE(RunUntil(180, [&] { return NewPassAfterRefreshSince(mark); }))
      << "the waiting phase did not end in a new pass";
  EXPECT_EQ(market_->Submissions(), once);
  EXPECT_NE(market_->Http(L"GET", L"/control/orders").find("\t79.00\t"), std::string::npos);
}

}  // namespace
}  // namespace ssz
