// The simulated marketplace through its HTTP interface, as a browser and a test see it.
#include <gtest/gtest.h>

#include "pages.h"
#include "running_market.h"

namespace marketsim::testing {
namespace {

// Tests the simulated marketplace over HTTP with an httplib client. Each test starts its own
// RunningMarket and sets it up through sim.Control on /control/ paths: account, login, orders,
// planned failures and reset. It then checks pages by status codes and by the presence, absence or
// count of marker strings. The client keeps no cookie between requests, so the session cookie is
// carried by hand with SessionCookie and GetWith, and a request without a Cookie header stands for
// another browser. kList is the list address as a std::string, so it can be joined to other
// strings.
const std::string kList(kListAddress);

// The session cookie of a Set-Cookie answer, ready for a Cookie header ("name=value").
std::string SessionCookie(const httplib::Result& result) {
  const std::string set = result->get_header_value("Set-Cookie");
  // Keeps what comes before the first ';', so "marketsim_session=abc; Path=/; HttpOnly" gives
  // "marketsim_session=abc". With no ';', find returns npos and the whole header is kept.
  return set.substr(0, set.find(';'));
}

// Posts the form url-encoded. The Cookie header is added only when one is given, so the default
// call is a logged-out post.
httplib::Result PostForm(httplib::Client& client, const std::string& target,
                         const httplib::Params& form, const std::string& cookie = "") {
  httplib::Headers headers;
  if (!cookie.empty()) headers.emplace("Cookie", cookie);
  return client.Post(target.c_str(), headers, form);
}

// Always sends a Cookie header, even an empty one.
httplib::Result GetWith(httplib::Client& client, const std::string& target,
                        const std::string& cookie) {
  return client.Get(target.c_str(), httplib::Headers{{"Cookie", cookie}});
}

TEST(MarketServerTest, TheSellerLogsInThroughTheFormAndSeesTheList) {
  RunningMarket sim;
  // The account must exist before the form login, which checks against this name and password.
  sim.Control("POST", "/control/account?name=seller_one&password=s3cret-word");
  httplib::Client client = sim.Client();

  // Logged out, the list sends the browser to the login page, which names where to go back.
  httplib::Result list = client.Get(kList);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->status, 302);
  // (The client hands the Location header over decoded.)
  EXPECT_EQ(list->get_header_value("Location"), "/member/login.jhtml?redirectURL=" + kList);
  // Encodes kList as a single query value, so any '?', '&' or '=' in it stays inside redirectURL
  // instead of splitting the login address.
  httplib::Result page =
      client.Get("/member/login.jhtml?redirectURL=" + httplib::detail::encode_query_param(kList));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200) << page->get_header_value("Location");
  EXPECT_NE(page->body.find(">账户名<"), std::string::npos);
  EXPECT_NE(page->body.find(">手机号/会员名/邮箱<"), std::string::npos);
  EXPECT_NE(page->body.find("name=\"TPL_password\""), std::string::npos);
  // The list's marker must be missing, so that these checks tell the login page apart from the
  // list.
  EXPECT_EQ(page->body.find("快递单打印"), std::string::npos);
  // The hidden redirect field is compared after EscapeHtml, as the page writes the value escaped.
  EXPECT_NE(page->body.find("value=\"" + EscapeHtml(kList) + "\""), std::string::npos);

  // A wrong password shows the form again with a notice and no session.
  httplib::Result wrong =
      PostForm(client, "/member/login.jhtml",
               {{"TPL_username", "seller_one"}, {"TPL_password", "guess"}, {"redirectURL", kList}});
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 200);
  // A refused login must not start a session.
  EXPECT_FALSE(wrong->has_header("Set-Cookie"));
  EXPECT_NE(wrong->body.find("账户名或登录密码不正确"), std::string::npos);
  EXPECT_NE(wrong->body.find(">手机号/会员名/邮箱<"), std::string::npos);

  // The right one sets the session and goes back to the list.
  httplib::Result right = PostForm(
      client, "/member/login.jhtml",
      {{"TPL_username", "seller_one"}, {"TPL_password", "s3cret-word"}, {"redirectURL", kList}});
  ASSERT_TRUE(right);
  EXPECT_EQ(right->status, 302);
  EXPECT_EQ(right->get_header_value("Location"), kList);
  // From here on, the session exists only in this cookie string, which GetWith sends explicitly.
  const std::string cookie = SessionCookie(right);
  EXPECT_NE(right->get_header_value("Set-Cookie").find("HttpOnly"), std::string::npos);
  httplib::Result listed = GetWith(client, kList, cookie);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->status, 200);
  EXPECT_NE(listed->body.find("快递单打印"), std::string::npos);
  EXPECT_NE(listed->body.find("seller_one"), std::string::npos);
  // The login label is absent, so this answer is the list and not the login form again.
  EXPECT_EQ(listed->body.find(">账户名<"), std::string::npos);

  // Another browser without the cookie is still logged out; a forged cookie does not help.
  EXPECT_EQ(client.Get(kList)->status, 302);
  // The right cookie name with an unknown value is still refused.
  EXPECT_EQ(GetWith(client, kList, "marketsim_session=0123")->status, 302);

  // The password reached no record.
  const std::string requests = sim.Control("GET", "/control/requests");
  EXPECT_EQ(requests.find("s3cret"), std::string::npos);
  EXPECT_EQ(requests.find("guess"), std::string::npos);
  // A request is kept as its method and target followed by a line feed. The form body, which holds
  // the passwords, is not kept.
  EXPECT_NE(requests.find("POST /member/login.jhtml\n"), std::string::npos);

  // Logging out from the control interface ends the session.
  sim.Control("POST", "/control/logout");
  // The cookie taken before the logout is now refused.
  EXPECT_EQ(GetWith(client, kList, cookie)->status, 302);
}

// The login that lives only in one browser's session cookie: the first visitor gets it, nobody
// else, and a logout ends it.
TEST(MarketServerTest, ASessionLoginGoesToTheFirstVisitorOnly) {
  RunningMarket sim;
  // With by=session, the login is only offered. The first browser that loads the list takes it,
  // and the answer text confirms the offer.
  EXPECT_EQ(sim.Control("POST", "/control/login?by=session"), "session offered\n");
  httplib::Client client = sim.Client();
  httplib::Result first = client.Get(kList);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  EXPECT_NE(first->body.find("快递单打印"), std::string::npos);
  const std::string set = first->get_header_value("Set-Cookie");
  EXPECT_NE(set.find("HttpOnly"), std::string::npos);
  // Neither Expires nor Max-Age means a session cookie, one that lasts only as long as the
  // browser.
  EXPECT_EQ(set.find("Expires"), std::string::npos) << "not a session cookie: " << set;
  EXPECT_EQ(set.find("Max-Age"), std::string::npos) << "not a session cookie: " << set;
  const std::string cookie = SessionCookie(first);

  // Another browser, without the cookie, meets the login; the first keeps its session.
  EXPECT_EQ(client.Get(kList)->status, 302);
  httplib::Result again = GetWith(client, kList, cookie);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  // A browser that already holds the session gets no new cookie.
  EXPECT_FALSE(again->has_header("Set-Cookie"));

  // A logout ends the session and an offer not taken yet.
  sim.Control("POST", "/control/login?by=session");
  sim.Control("POST", "/control/logout");
  EXPECT_EQ(GetWith(client, kList, cookie)->status, 302);
  EXPECT_EQ(client.Get(kList)->status, 302);
}

TEST(MarketServerTest, LoginRedirectsStayOnTheSite) {
  RunningMarket sim;
  httplib::Client client = sim.Client();
  // Covers an absolute address, a protocol-relative one, an empty one, and a slash followed by a
  // backslash, which browsers can read as "//". Only the Location header is checked, and each must
  // fall back to kList.
  const char* redirects[] = {"https://elsewhere.example/", "//elsewhere.example/", "",
                             "/\\elsewhere.example"};
  for (const char* redirect : redirects) {
    httplib::Result result =
        PostForm(client, "/member/login.jhtml",
                 {{"TPL_username", "any"}, {"TPL_password", "any"}, {"redirectURL", redirect}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Location"), kList) << redirect;
  }
}

TEST(MarketServerTest, TheListShowsEveryOrderAndAPriceChangeLinkOnlyWhileWaiting) {
  RunningMarket sim;
  sim.Control("POST", "/control/login");
  // Each line has a number, a state, a total, a buyer and one or more titles, separated by tabs.
  // Order 5004 has two titles and markup in its buyer and first title.
  sim.Control("POST", "/control/orders",
              "5001\twaiting\t128.00\tBuyer_A\tRed Shoes\n"
              "5002\tpaid\t20.00\tbuyer_b\tCup\n"
              "5003\tclosed\t30.00\tbuyer_c\tPot\n"
              "5004\twaiting\t15.50\t<b>&amp;\tTea <i>cup</i>\tSaucer\n");
  httplib::Client client = sim.Client();
  httplib::Result listed = client.Get(kList);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->get_header_value("Cache-Control"), "no-store");
  const std::string html = listed->body;

  // Two waiting orders give exactly two price-change links. Paid and closed orders get no link at
  // all.
  EXPECT_EQ(CountOf(html, "修改价格"), 2u);
  // Inside the href, the '&' between parameters is written as &amp;.
  EXPECT_NE(html.find("bizType=200&amp;bizOrderId=5001\">修改价格<"), std::string::npos);
  EXPECT_NE(html.find("bizType=200&amp;bizOrderId=5004\">修改价格<"), std::string::npos);
  EXPECT_EQ(CountOf(html, "bizOrderId=5002"), 0u);
  EXPECT_EQ(CountOf(html, "bizOrderId=5003"), 0u);
  // Every order is opened by its number and a blank, inside the order area.
  const size_t start = html.find("不显示已关闭的订单");
  const size_t end = html.find("快递单打印");
  ASSERT_LT(start, end);
  EXPECT_EQ(CountOf(html, "订单编号："), 4u);
  for (const char* number : {"5001", "5002", "5003", "5004"}) {
    // The trailing blank keeps "5001" from matching inside a longer number.
    const size_t at = html.find(std::string("订单编号：") + number + " ");
    EXPECT_TRUE(at > start && at < end) << number;
  }
  EXPECT_EQ(CountOf(html, "快递单打印"), 1u);
  // Two, matching the two waiting orders.
  EXPECT_EQ(CountOf(html, "关闭交易"), 2u);
  EXPECT_NE(html.find("买家已付款"), std::string::npos);
  EXPECT_NE(html.find("交易关闭"), std::string::npos);
  // Buyers and titles are text, never markup.
  EXPECT_NE(html.find("&lt;b&gt;&amp;amp; "), std::string::npos);
  EXPECT_NE(html.find("Tea &lt;i&gt;cup&lt;/i&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);

  // A list without waiting orders has no link; one with many has a link for each.
  sim.Control("POST", "/control/orders", "6001\tpaid\t1.00\tb\tt\n");
  const std::string paidOnly = client.Get(kList)->body;
  EXPECT_EQ(CountOf(paidOnly, "修改价格"), 0u);
  EXPECT_NE(paidOnly.find("快递单打印"), std::string::npos);
  sim.Control("POST", "/control/orders?generate=130");
  // generate=130 also replaces the book. Generated orders all wait, so there are 130 links.
  EXPECT_EQ(CountOf(client.Get(kList)->body, "修改价格"), 130u);
  // An empty body empties the book. The order area marker still shows.
  sim.Control("POST", "/control/orders", "");
  const std::string empty = client.Get(kList)->body;
  EXPECT_EQ(CountOf(empty, "订单编号："), 0u);
  EXPECT_NE(empty.find("不显示已关闭的订单"), std::string::npos);
}

TEST(MarketServerTest, TheSubmittedAmountChangesTheTotalAsTyped) {
  RunningMarket sim;
  sim.Control("POST", "/control/login");
  sim.Control("POST", "/control/orders",
              "7001\twaiting\t128.00\tBuyer_A\tRed Shoes\n"
              "7002\twaiting\t50.00\tbuyer_b\tCup\tSaucer\n"
              "7003\tpaid\t20.00\tbuyer_c\tPot\n");
  httplib::Client client = sim.Client();

  // The form has one adjustFee_ field per title: 7002 has two titles (Cup, Saucer), while 7001 has
  // one.
  const std::string form = client.Get(PriceChangeAddress("7002"))->body;
  EXPECT_NE(form.find("货到付款服务费将由卖家承担"), std::string::npos);
  EXPECT_NE(form.find("<form name=\"modifyPriceForm\""), std::string::npos);
  EXPECT_EQ(CountOf(form, "name=\"adjustFee_"), 2u);
  EXPECT_EQ(CountOf(client.Get(PriceChangeAddress("7001"))->body, "name=\"adjustFee_"), 1u);

  struct Case {
    const char* order;
    httplib::Params fields;
    bool accepted;
    const char* totalAfter;
  };
  // The cases run in order on a running total. For 7001: 128.00 - 10 = 118.00, then + 10 = 128.00,
  // then + 2.5 = 130.50. The refusals (text, a fullwidth minus, empty, and -130.50, which would
  // reach 0.00) leave 130.50. For 7002: 50.00 - 10 + 0 = 40.00, then - 1 - 2 = 37.00. 7003 is
  // paid, so it is refused.
  const Case cases[] = {
      {"7001", {{"adjustFee_7001_1", "-10"}}, true, "118.00"},
      {"7001", {{"adjustFee_7001_1", "+10"}}, true, "128.00"},
      {"7001", {{"adjustFee_7001_1", "2.5"}}, true, "130.50"},
      {"7001", {{"adjustFee_7001_1", "abc"}}, false, "130.50"},
      {"7001", {{"adjustFee_7001_1", "－10"}}, false, "130.50"},
      {"7001", {{"adjustFee_7001_1", ""}}, false, "130.50"},
      {"7001", {{"adjustFee_7001_1", "-130.50"}}, false, "130.50"},
      {"7002", {{"adjustFee_7002_1", "-10"}, {"adjustFee_7002_2", "0"}}, true, "40.00"},
      {"7002", {{"adjustFee_7002_1", "-1"}, {"adjustFee_7002_2", "-2"}}, true, "37.00"},
      {"7003", {{"adjustFee_7003_1", "-1"}}, false, "20.00"},
  };
  for (const Case& c : cases) {
    httplib::Params form = c.fields;
    // Adds the order number field that the price form itself submits. The test puts it after the
    // amount fields.
    form.emplace("bizOrderId", c.order);
    httplib::Result answer = PostForm(client, PriceChangeAddress(c.order), form);
    ASSERT_TRUE(answer);
    // The first typed amount labels each failure message.
    const std::string typed = c.fields.begin()->second;
    EXPECT_EQ(answer->body.find("价格修改成功") != std::string::npos, c.accepted) << typed;
    EXPECT_EQ(answer->body.find("价格修改失败") != std::string::npos, !c.accepted) << typed;
    const std::string orders = sim.Control("GET", "/control/orders");
    // The state column must not move: paid for 7003, waiting for the others, whether the change
    // was accepted or refused.
    EXPECT_NE(orders.find(std::string(c.order) + "\t" +
                          (c.order == std::string("7003") ? "paid" : "waiting") + "\t" +
                          c.totalAfter + "\t"),
              std::string::npos)
        << typed << "\n"
        << orders;
  }

  // The list shows the new total, and every submission is on record as typed.
  EXPECT_NE(client.Get(kList)->body.find("<div>37.00</div>"), std::string::npos);
  // Each submission, accepted or refused, takes one line, so there are as many line feeds as
  // cases.
  const std::string submissions = sim.Control("GET", "/control/submissions");
  EXPECT_EQ(CountOf(submissions, "\n"), std::size(cases));
  // A record is the order number, then each field as name=value exactly as typed, then the
  // verdict.
  EXPECT_NE(submissions.find("7001\tadjustFee_7001_1=-10\taccepted\n"), std::string::npos);
  EXPECT_NE(submissions.find("7001\tadjustFee_7001_1=abc\trefused\n"), std::string::npos);
  EXPECT_NE(submissions.find("7002\tadjustFee_7002_1=-1\tadjustFee_7002_2=-2\taccepted\n"),
            std::string::npos);
}

TEST(MarketServerTest, PricePagesAskForALoginAndRefuseOrdersThatCannotChange) {
  RunningMarket sim;
  sim.Control("POST", "/control/orders",
              "8001\twaiting\t10.00\tb\tt\n8002\tpaid\t10.00\tb\tt\n8003\tclosed\t10.00\tb\tt\n");
  httplib::Client client = sim.Client();
  // Logged out, both the price page and its submission redirect to the login, and the total stays
  // 10.00.
  EXPECT_EQ(client.Get(PriceChangeAddress("8001"))->status, 302);
  httplib::Result submit = PostForm(client, PriceChangeAddress("8001"),
                                    {{"bizOrderId", "8001"}, {"adjustFee_8001_1", "-1"}});
  EXPECT_EQ(submit->status, 302);
  EXPECT_NE(sim.Control("GET", "/control/orders").find("8001\twaiting\t10.00\t"),
            std::string::npos);

  sim.Control("POST", "/control/login");
  // Once logged in, a paid, a closed, an unknown and an empty order number each get the error page
  // without any amount field.
  for (const char* number : {"8002", "8003", "9999", ""}) {
    const std::string page = client.Get(PriceChangeAddress(number))->body;
    EXPECT_NE(page.find("获取页面内容失败"), std::string::npos) << number;
    EXPECT_EQ(page.find("adjustFee_"), std::string::npos) << number;
  }
}

TEST(MarketServerTest, PlannedFailuresHitTheNextLoadsOfTheirPage) {
  RunningMarket sim;
  sim.Control("POST", "/control/login");
  sim.Control("POST", "/control/orders", "8101\twaiting\t10.00\tb\tt\n");
  // count=2 hits the next two loads of the list. The price and submit failures, planned without a
  // count, hit one load each.
  sim.Control("POST", "/control/fail?count=2&kind=cannot-display&page=list");
  sim.Control("POST", "/control/fail?kind=busy&page=price");
  sim.Control("POST", "/control/fail?kind=error&page=submit");
  httplib::Client client = sim.Client();

  // The price page's failure waits for the price page; the list's for the list.
  const std::string price = client.Get(PriceChangeAddress("8101"))->body;
  EXPECT_NE(price.find("正在紧急处理"), std::string::npos);
  // The second load of the price page is the normal form, so its failure was used up.
  EXPECT_NE(client.Get(PriceChangeAddress("8101"))->body.find("货到付款服务费将由卖家承担"),
            std::string::npos);
  // Loads of the price page in between do not use up the list's failures.
  for (int load = 0; load < 2; ++load) {
    const std::string list = client.Get(kList)->body;
    EXPECT_NE(list.find("无法显示"), std::string::npos) << load;
    EXPECT_EQ(list.find("快递单打印"), std::string::npos) << load;
  }
  // The third load of the list shows it again.
  EXPECT_NE(client.Get(kList)->body.find("快递单打印"), std::string::npos);

  // A failed submission changes nothing.
  httplib::Result submit = PostForm(client, PriceChangeAddress("8101"),
                                    {{"bizOrderId", "8101"}, {"adjustFee_8101_1", "-1"}});
  EXPECT_NE(submit->body.find("获取页面内容失败"), std::string::npos);
  EXPECT_NE(sim.Control("GET", "/control/orders").find("\t10.00\t"), std::string::npos);
  // A failed submission is not recorded.
  EXPECT_EQ(sim.Control("GET", "/control/submissions"), "");

  // An unconfirmed answer: the change is made and recorded, the answer does not say so; the
  // same form posted again (a reload of that answer) is a second change.
  sim.Control("POST", "/control/fail?kind=unconfirmed&page=submit");
  for (const char* answer : {"改价请求已提交", "价格修改成功"}) {
    submit = PostForm(client, PriceChangeAddress("8101"),
                      {{"bizOrderId", "8101"}, {"adjustFee_8101_1", "-1"}});
    EXPECT_NE(submit->body.find(answer), std::string::npos) << answer;
  }
  EXPECT_EQ(submit->body.find("改价请求已提交"), std::string::npos);
  EXPECT_NE(sim.Control("GET", "/control/orders").find("\t8.00\t"), std::string::npos);
  EXPECT_EQ(sim.Control("GET", "/control/submissions"),
            "8101\tadjustFee_8101_1=-1\taccepted\n8101\tadjustFee_8101_1=-1\taccepted\n");
  sim.Control("POST", "/control/reset");

  // "any" hits whatever page comes next; a reset forgets what was planned.
  sim.Control("POST", "/control/fail?count=1&kind=error");
  EXPECT_NE(client.Get(kList)->body.find("获取页面内容失败"), std::string::npos);
  sim.Control("POST", "/control/fail?count=5&kind=error");
  // The reset drops the five failures that were still planned, so the list loads normally.
  sim.Control("POST", "/control/reset");
  EXPECT_NE(client.Get(kList)->body.find("快递单打印"), std::string::npos);
}

// A gateway's 502; each page request kept with the browser's headers but never a cookie; the
// login page's script reports what it saw of the browser.
TEST(MarketServerTest, BadGatewayAnswers502AndTheSiteRecordsWhatItSeesOfTheBrowser) {
  RunningMarket sim;
  httplib::Client client = sim.Client();
  // The login page carries the script that reads the browser's webdriver flag and posts what it
  // saw to /control/seen.
  const std::string login = client.Get(std::string(kLoginPath).c_str())->body;
  EXPECT_NE(login.find("webdriver="), std::string::npos);
  EXPECT_NE(login.find("/control/seen"), std::string::npos);
  sim.Control("POST", "/control/reset");
  sim.Control("POST", "/control/login");
  // A single 502: the second identical request gets 200.
  sim.Control("POST", "/control/fail?kind=bad-gateway&page=list");
  const httplib::Headers headers = {{"User-Agent", "Mozilla/5.0 Chrome/120.0"},
                                    {"Accept-Language", "zh-CN,zh;q=0.9"},
                                    {"Cookie", "marketsim_session=secret-token"}};
  const auto failed = client.Get(kList.c_str(), headers);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 502);
  EXPECT_EQ(client.Get(kList.c_str(), headers)->status, 200);

  const std::string visits = sim.Control("GET", "/control/visits");
  // A visit is kept as "METHOD target", followed by each header as a tab and then "Name: value".
  EXPECT_NE(visits.find("GET " + kList + "\t"), std::string::npos) << visits;
  EXPECT_NE(visits.find("\tUser-Agent: Mozilla/5.0 Chrome/120.0"), std::string::npos) << visits;
  EXPECT_NE(visits.find("\tAccept-Language: zh-CN,zh;q=0.9"), std::string::npos) << visits;
  // The Cookie header's value is never recorded.
  EXPECT_EQ(visits.find("secret-token"), std::string::npos) << visits;

  // The line feed in the posted report comes back as a blank, and one line feed ends the answer.
  sim.Control("POST", "/control/seen", "userAgent=x\twebdriver=false\nlanguage=zh-CN");
  EXPECT_EQ(sim.Control("GET", "/control/seen"), "userAgent=x\twebdriver=false language=zh-CN\n");
  sim.Control("POST", "/control/reset");
  // The reset clears both what the browser reported and the visits.
  EXPECT_EQ(sim.Control("GET", "/control/seen"), "");
  EXPECT_EQ(sim.Control("GET", "/control/visits"), "");
}

TEST(MarketServerTest, TheControlInterfaceRefusesWhatItCannotDoAndRecordsThePages) {
  RunningMarket sim;
  httplib::Client client = sim.Client();
  // Each is refused with 400: an order without a title, a negative or non-numeric generate, a zero
  // count, an unknown kind, an unknown page, unconfirmed outside the submit page, and an account
  // without a password.
  const std::pair<std::string, std::string> refused[] = {
      {"/control/orders", "1\twaiting\t1.00\tb"},
      {"/control/orders?generate=-1", ""},
      {"/control/orders?generate=lots", ""},
      {"/control/fail?count=0&kind=error", ""},
      {"/control/fail?kind=crash", ""},
      {"/control/fail?kind=error&page=home", ""},
      {"/control/fail?kind=unconfirmed&page=any", ""},
      {"/control/account?name=x", ""},
  };
  for (const auto& [target, body] : refused) {
    httplib::Result result = client.Post(target, body, "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << target;
  }
  // The refusal of faulty orders names the faulty line.
  EXPECT_NE(
      client.Post("/control/orders", "1\twaiting\t1.00\tb", "text/plain")->body.find("line 1"),
      std::string::npos);

  sim.Control("POST", "/control/login");
  client.Get(kList);
  client.Get("/trade/modify_price.htm?bizType=200&bizOrderId=42");
  // Only page requests are recorded, in order, one per line. Control calls, including the refused
  // ones above, do not appear.
  EXPECT_EQ(sim.Control("GET", "/control/requests"),
            "GET " + kList + "\nGET /trade/modify_price.htm?bizType=200&bizOrderId=42\n");
}

}  // namespace
}  // namespace marketsim::testing
