// The seller's login survives a new browser: the marketplace simulator logs the first visitor
// in by a session cookie only (as a login through the form would), and the browser serving
// the cycle is stopped for good (SIGSTOP, with every process under it, so that nothing of it
// writes its cookies to the profile any more) 15 s after the login, then its successor two
// minutes after it took over. Each time the assistant ends the browser that answers nothing,
// starts another, and reads the next list without a login page and without telling the
// phone to log in; a price change after it is carried out once. A login that has really
// expired still gets the login text, once. The cycle runs on the machine's clock, stepped as
// the window steps it; the test waits for what the mailbox, the engine and the simulator show,
// each within a budget of real time well above the cycle's own limits (three unanswered calls
// of 10 s, a browser's start). It takes about six minutes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../support/memory_log.h"
#include "../support/memory_seams.h"
#include "../win32/win32_test_support.h"
#include "base/win32/win32_clock.h"
#include "price_cycle_e2e.h"
#include "pricetool/order_cycle.h"
#include "pricetool/win32/devtools_browser.h"

namespace ssz {
namespace {

using win32test::StopBrowserTreeOf;

const Text kLoginNeeded = u"改价需要重新登录，请到电脑上登录";
const Text kSucceeded = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";
const Text kStateLogin = u"请先登陆！";
const std::string kLoginPage = "GET /member/login.jhtml";

class LoginKeepingEndToEnd : public e2e::PriceCycleTest {
 protected:
  void SetUp() override { StartCycle(L"ssz_login_keeping", "--session-login"); }
  // The cycle goes on, as the window steps it, until `ms` after `since` (the machine's clock).
  void RunUntilTime(ULONGLONG since, ULONGLONG ms) {
    RunUntil(static_cast<int>(ms / 1000) + 5, [&] { return GetTickCount64() >= since + ms; });
  }
  // The phone asks for the orders; true once the cycle has answered with the list.
  bool OrdersAnswered(int seconds) {
    RelayTakesTheMailbox();
    Key(u"tborder") = u"改价";
    return RunUntil(seconds, [&] {
      return Key(u"tborder") == u"发送" && Contains(Key(u"tbmsg"), u"订单号+总价【1001】");
    });
  }
  // How often the cycle wrote the login text to the phone's mailbox.
  size_t LoginTexts() const {
    const std::string text = ToUtf8(kLoginNeeded);
    return static_cast<size_t>(
        std::count_if(settings_.log.begin(), settings_.log.end(), [&](const std::string& entry) {
          return entry[0] == 'W' && entry.find(text) != std::string::npos;
        }));
  }
  size_t Count(const std::string& part) {
    const auto lines = log_.lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line.find(part) != std::string::npos;
    }));
  }
  // The browser serving the cycle is stopped for good; the phone's next request is answered
  // with the list by a new browser, without a login page or the login text.
  void StopTheBrowserAndAskForTheOrders(const char* when) {
    SCOPED_TRACE(when);
    const size_t replacedBefore = Count("pricetool:devtools-hung");
    ASSERT_TRUE(StopBrowserTreeOf(profile_)) << "the browser could not be stopped";
    ASSERT_TRUE(OrdersAnswered(240)) << "the orders were not answered after the browser hung";
    EXPECT_EQ(Count("pricetool:devtools-hung"), replacedBefore + 1) << "not replaced once";
    EXPECT_EQ(market_->Requests(kLoginPage), 0u) << "the new browser met the login page";
    EXPECT_FALSE(view_.Showed(kStateLogin));
    EXPECT_EQ(LoginTexts(), 0u) << "the phone was told to log in";
  }

  testing::RecordingLog log_;
  testing::InstalledLog installed_{log_};
};

TEST_F(LoginKeepingEndToEnd, ABrowserReplacedAfterTheLoginKeepsItAndAnExpiredLoginIsToldOnce) {
  // The first list is read logged in: the simulator handed its session to this browser.
  ASSERT_TRUE(RunUntil(120, [&] { return Contains(Key(u"tbmsg"), u"新订单:订单号+总价【1001】"); }))
      << "the list was not announced";
  const ULONGLONG loggedIn = GetTickCount64();
  ASSERT_EQ(market_->Requests(kLoginPage), 0u);

  RunUntilTime(loggedIn, 15 * 1000);
  StopTheBrowserAndAskForTheOrders("stopped 15 s after the login");
  if (HasFatalFailure()) return;
  const ULONGLONG replaced = GetTickCount64();
  RunUntilTime(replaced, 2 * 60 * 1000);
  StopTheBrowserAndAskForTheOrders("its successor stopped 2 minutes after it took over");
  if (HasFatalFailure()) return;

  // A price change after it is carried out once.
  RelayTakesTheMailbox();
  Key(u"tbchage") = u"改价 1001 -10";
  ASSERT_TRUE(RunUntil(180, [&] { return Key(u"tbchage") == kSucceeded; }))
      << "no result; submissions: " << market_->Submissions();
  EXPECT_EQ(market_->Submissions(), "3201800012345\tadjustFee_3201800012345_1=-10\taccepted\n");

  // The login really expires, and the browser hangs too: the new one gets the login kept,
  // which the marketplace no longer takes. The phone's request gets the login text at once,
  // and only once while the cycle keeps looking at the login page.
  RelayTakesTheMailbox();
  ASSERT_EQ(market_->Http(L"POST", L"/control/logout"), "logged out\n");
  ASSERT_TRUE(StopBrowserTreeOf(profile_));
  Key(u"tborder") = u"改价";
  ASSERT_TRUE(RunUntil(240, [&] { return Key(u"tbchage") == kLoginNeeded; }))
      << "the phone was not told to log in";
  EXPECT_EQ(Key(u"tborder"), u"发送+改价");
  EXPECT_TRUE(view_.Showed(kStateLogin));
  Key(u"tbchage").clear();  // forwarded; relayhost leaves the request in tborder
  const int looks = browser_->looks;
  ASSERT_TRUE(RunUntil(120, [&] { return browser_->looks >= looks + 3; }));
  EXPECT_EQ(LoginTexts(), 1u);
  EXPECT_FALSE(Contains(Key(u"tbmsg"), u"订单号+总价"));
}

}  // namespace
}  // namespace ssz
