// A marketplace behind the Browser seam, for the order cycle's tests on virtual time: the
// login page, the sold-items list, the price-change page and its confirmation, error pages.
// Pages appear `loadMs` after a navigation; every operation is recorded. As in a real
// browser, a refresh of the page that answered the price form sends the form again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"
#include "pricetool/browser.h"
#include "pricetool/cycle_view.h"

namespace ssz::testing {

// The assistant's window, when nothing of it is looked at.
class SilentView : public CycleView {
 public:
  void ShowAddress(TextView) override {}
  void ShowState(TextView) override {}
};

struct MarketOrder {
  Text number;  // the marketplace's order number
  Text title;
  Text buyer;
  Text total;
  bool awaitingPayment = true;  // offers "修改价格"
  int items = 1;
};

// The text a browser renders for a list holding `orders`, lines ending in CR LF: each order
// block gives its fields where the cutting rules look for them.
inline Text RenderedListText(const std::vector<MarketOrder>& orders) {
  Text text =
      u"我是卖家 > 交易管理 > 已卖出的宝贝\r\n宝贝名称 订单编号\r\n不显示已关闭的订单 显示全部\r\n";
  for (const MarketOrder& o : orders) {
    text += u"订单编号：" + o.number + u" 成交时间：2024-05-20 12:00\r\n";
    // Nine characters stand between the title and "投诉维权" (price and quantity).
    text += o.title + u"\r\n\t100.00\t1投诉维权\t" + o.buyer + u" 旺旺在线\r\n";
    text += o.awaitingPayment ? Text(u"等待买家付款 关闭交易\t") + o.total + u"修改价格\r\n"
                              : Text(u"买家已付款 \t") + o.total + u"\r\n";
  }
  return text + u"快递单打印 批量发货\r\n版权所有\r\n";
}

class FakeMarket : public Browser {
 public:
  enum class Page {
    kBlank,
    kLogin,
    kList,
    kPriceChange,
    kConfirmed,
    kAnswered,  // the price form's answer without the confirmation
    kError,
    kCannotShow,  // the old control's page for a failed load ("无法显示")
    kLoadFailed,  // the engine's word for a failed load: no marker in the page
  };

  explicit FakeMarket(const Clock& clock, Text site = u"http://market.test")
      : clock_(clock), site_(std::move(site)) {}

  // The marketplace's state, changed by the tests.
  bool loggedIn = true;
  std::vector<MarketOrder> orders;
  uint32_t loadMs = 300;
  std::optional<uint32_t> priceChangeLoadMs;  // the price-change page's own, if not loadMs
  int failNextLoads = 0;                      // these loads show the browser's "无法显示" page
  bool down = false;               // the marketplace is unreachable: every load fails (LoadFailed)
  bool priceChangeErrors = false;  // the price-change page reports an error
  bool confirmSubmits = true;      // a submit is answered with "价格修改成功"
  bool noPriceField = false;       // the price-change page lacks its adjust-amount field
  std::function<void()> onSubmit;  // runs at every submit, e.g. to change the list meanwhile

  // What the browser was asked to do.
  std::vector<Text> navigations;
  int refreshes = 0;
  std::vector<std::pair<Text, Text>> submits;  // (order number, amount), resent ones too
  int htmlReads = 0;
  std::vector<uint32_t> navigationTicks, htmlReadTicks;  // when they happened

  bool Navigate(TextView url) override {
    navigations.emplace_back(url);
    navigationTicks.push_back(clock_.TickCount());
    url_ = Text(url);
    posted_.reset();
    Load();
    return true;
  }
  bool Refresh() override {
    ++refreshes;
    if (posted_) {
      readyAt_ = clock_.TickCount() + loadMs;
      Post();
    } else {
      Load();
    }
    return true;
  }
  std::optional<Text> LocationUrl() override {
    if (!Ready()) return std::nullopt;
    return page_ == Page::kLogin ? site_ + u"/login.htm" : url_;
  }
  std::optional<Text> BodyInnerHtml() override {
    ++htmlReads;
    htmlReadTicks.push_back(clock_.TickCount());
    if (!Ready()) return std::nullopt;
    return Html();
  }
  std::optional<Text> BodyOuterHtml() override {
    if (!Ready()) return std::nullopt;
    return u"<body>" + Html() + u"</body>";
  }
  std::optional<Text> BodyOuterText() override {
    if (!Ready()) return std::nullopt;
    return page_ == Page::kList ? RenderedListText(orders) : Text(u"...");
  }
  bool LoadFailed() override { return Ready() && page_ == Page::kLoadFailed; }
  std::optional<size_t> ElementCount() override {
    if (!Ready()) return std::nullopt;
    return Elements().size();
  }
  std::optional<Text> ElementTagName(size_t i) override {
    const auto e = Elements();
    if (!Ready() || i >= e.size()) return std::nullopt;
    return e[i].first;
  }
  std::optional<Text> ElementOuterHtml(size_t i) override {
    const auto e = Elements();
    if (!Ready() || i >= e.size()) return std::nullopt;
    return e[i].second;
  }
  bool SetElementValue(size_t i, TextView value) override {
    const auto e = Elements();
    if (!Ready() || i >= e.size()) return false;
    values_[i] = Text(value);
    return true;
  }
  bool SubmitForm(TextView name) override {
    if (!Ready() || page_ != Page::kPriceChange || name != u"modifyPriceForm") return false;
    const auto it = values_.find(FirstFieldIndex());
    posted_ = it == values_.end() ? Text() : it->second;
    Post();
    return true;
  }

  // The cycle asks the engine to keep the login: counted, and counted apart when the page
  // shown is not the list (a login page's cookies hold no login to keep).
  void KeepLogin() override {
    ++loginsKept;
    if (!Ready() || page_ != Page::kList) ++loginsKeptOffTheList;
  }
  int loginsKept = 0, loginsKeptOffTheList = 0;

  Page page() const { return page_; }
  // Navigations to the price-change page, by order number.
  std::vector<Text> PriceChangeOrders() const {
    std::vector<Text> numbers;
    for (const Text& url : navigations)
      if (const size_t at = url.find(u"bizOrderId="); at != Text::npos)
        numbers.push_back(url.substr(at + 11));
    return numbers;
  }

 private:
  void Load() {
    const bool priceChange = Contains(url_, u"/trade/modify_price.htm");
    readyAt_ =
        clock_.TickCount() + (priceChange && priceChangeLoadMs ? *priceChangeLoadMs : loadMs);
    values_.clear();
    if (down && url_ != u"about:blank") return Show(Page::kLoadFailed);
    if (failNextLoads > 0) {
      --failNextLoads;
      return Show(Page::kCannotShow);
    }
    if (url_ == u"about:blank") return Show(Page::kBlank);
    if (!loggedIn) return Show(Page::kLogin);
    if (Contains(url_, u"/trade/itemlist/list_sold_items.htm")) return Show(Page::kList);
    if (Contains(url_, u"/trade/modify_price.htm"))
      return Show(priceChangeErrors ? Page::kError : Page::kPriceChange);
    Show(Page::kError);
  }
  // The price form's request with the amount posted, from a submit or a refresh of its answer.
  void Post() {
    if (down) {  // the form's request never reaches the marketplace
      Show(Page::kLoadFailed);
      return;
    }
    const Text number = OrderInUrl();
    const Text& amount = *posted_;
    submits.emplace_back(number, amount);
    for (MarketOrder& o : orders)
      if (o.number == number && !amount.empty()) o.total = AddAmount(o.total, amount);
    if (onSubmit) onSubmit();
    Show(confirmSubmits ? Page::kConfirmed : Page::kAnswered);
  }
  void Show(Page page) { page_ = page; }
  bool Ready() const { return static_cast<int32_t>(clock_.TickCount() - readyAt_) >= 0; }
  Text OrderInUrl() const {
    const size_t at = url_.find(u"bizOrderId=");
    return at == Text::npos ? Text() : url_.substr(at + 11);
  }
  const MarketOrder* CurrentOrder() const {
    for (const MarketOrder& o : orders)
      if (o.number == OrderInUrl()) return &o;
    return nullptr;
  }
  Text Html() const {
    switch (page_) {
      case Page::kBlank:
        return u"";
      case Page::kLogin:
        return u"<form><label>账户名</label><input name=a><label>手机号/会员名/邮箱</label></form>";
      case Page::kList: {
        Text html = u"<div>不显示已关闭的订单</div>";
        for (const MarketOrder& o : orders)
          html += u"<div>" + o.number + (o.awaitingPayment ? u"<a>修改价格</a>" : u"") + u"</div>";
        return html + u"<a>快递单打印</a>";
      }
      case Page::kPriceChange:
        return u"<p>货到付款服务费将由卖家承担</p><form name=modifyPriceForm>";
      case Page::kConfirmed:
        return u"<p>价格修改成功</p>";
      case Page::kAnswered:
        return u"<p>您的请求已提交</p>";
      case Page::kError:
        return u"<p>获取页面内容失败</p>";
      case Page::kCannotShow:
        return u"<h1>无法显示此页</h1>";
      case Page::kLoadFailed:
        return u"<div id=\"main-frame-error\">ERR_CONNECTION_REFUSED</div>";
    }
    return u"";
  }
  // (tag, outer HTML) of every element of the price-change page: one adjust field per item.
  std::vector<std::pair<Text, Text>> Elements() const {
    std::vector<std::pair<Text, Text>> e = {
        {u"HTML", u"<html>"}, {u"FORM", u"<form>"}, {u"INPUT", u"<input name=\"orderId\">"}};
    if (page_ != Page::kPriceChange || noPriceField) return e;
    const MarketOrder* o = CurrentOrder();
    for (int i = 0; o && i < o->items; ++i)
      e.push_back({u"INPUT", u"<INPUT name=\"adjustFee_" + Text(1, char16_t(u'0' + i)) + u"\">"});
    return e;
  }
  size_t FirstFieldIndex() const { return 3; }
  // The marketplace adds the amount as typed; it refuses what is not a number.
  static Text AddAmount(const Text& total, const Text& amount) {
    double value = 0;
    try {
      value = std::stod(ToUtf8(total)) + std::stod(ToUtf8(amount));
    } catch (const std::exception&) {
      return total;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return FromUtf8(buffer);
  }

  const Clock& clock_;
  Text site_;
  Text url_ = u"about:blank";
  Page page_ = Page::kBlank;
  uint32_t readyAt_ = 0;
  std::map<size_t, Text> values_;
  std::optional<Text> posted_;  // the amount, while the page is the price form's answer
};

}  // namespace ssz::testing
