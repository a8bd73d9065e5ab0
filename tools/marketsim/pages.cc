/*
 * Builds the marketplace's pages as HTML strings. Every page goes through Document, which wraps a
 * body in a shared head and stylesheet. The sold-items list gives each order its own table, built
 * from OrderTable, ItemCells and StatusCell. The price-change form names its inputs with
 * AdjustFeeField, so a submission can be matched to an order's items. Order numbers, buyers,
 * titles, the seller and addresses pass through EscapeHtml before entering markup.
 */
#include "pages.h"

#include "money.h"

namespace marketsim {

namespace {

// The title and body are inserted as they are, so callers pass markup or fixed text.
std::string Document(std::string_view title, std::string_view body) {
  std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
  html += title;
  html +=
      "</title><style>"
      "body{font:14px sans-serif;margin:16px}"
      "table.order{border-collapse:collapse;margin:8px 0;width:100%}"
      "table.order td{border:1px solid #cdd;padding:4px 8px;vertical-align:top;white-space:nowrap}"
      "td.head{background:#eef3f8}"
      "div.bar button{margin-right:8px}"
      ".error{color:#c00}"
      "</style></head><body>\n";
  html += body;
  html += "\n</body></html>\n";
  return html;
}

// The time of an order as the list shows it: hours and minutes, the only ASCII colon before
// the item's title (the cutting rules start the title three characters after it).
std::string PlacedAt(size_t index) {
  // Index 0 gives 09:00 and index 61 gives 10:01; the time wraps after 840 orders, so it never
  // passes 22:59.
  const size_t minutes = 9 * 60 + index % (14 * 60);
  std::string hh = std::to_string(minutes / 60);
  std::string mm = std::to_string(minutes % 60);
  if (hh.size() < 2) hh.insert(0, "0");
  if (mm.size() < 2) mm.insert(0, "0");
  return "2026-12-13 " + hh + ":" + mm;
}

// The status cell's lines. Only an order waiting for payment can be closed by the seller.
std::string StatusCell(OrderState state) {
  switch (state) {
    case OrderState::kWaiting:
      return "<div>等待买家付款</div><div><a href=\"#\">详情</a></div>"
             "<div><a href=\"#\">关闭交易</a></div>";
    case OrderState::kPaid:
      return "<div>买家已付款</div><div><a href=\"#\">详情</a></div><div><a "
             "href=\"#\">发货</a></div>";
    case OrderState::kClosed:
      return "<div>交易关闭</div><div><a href=\"#\">详情</a></div>";
  }
  // Reached only for a value outside the enum.
  return "";
}

// The item's cells. Rendered, they read "title LF [交易快照] TAB 售后 LF 投诉维权": after the
// title exactly nine characters come before "投诉维权" once the line breaks are dropped.
std::string ItemCells(std::string_view title) {
  return "<td class=\"item\"><div class=\"title\"><a href=\"#\">" + EscapeHtml(title) +
         "</a></div><div><a href=\"#\">[交易快照]</a></div></td>"
         "<td class=\"service\">售后<br><a href=\"#\">投诉维权</a></td>";
}

// One order as its own table. The first item's row also holds the buyer (followed by a blank
// and "和我联系"), the status (ending in "关闭交易" when waiting) and the total (a line of its
// own, followed by the "修改价格" link when waiting): rendered, a tab stands between
// "投诉维权" and the buyer and between "关闭交易" and the total.
std::string OrderTable(const SoldOrder& order, size_t index) {
  // The buyer, status and total cells span every item row, so only the first row adds them. With
  // two titles, rowspan is "2" and the second row holds only item cells.
  const std::string rows = std::to_string(order.titles.size());
  std::string html = "<table class=\"order\"><tr><td class=\"head\" colspan=\"5\">订单编号：" +
                     EscapeHtml(order.number) + " 成交时间：" + PlacedAt(index) + "</td></tr>";
  for (size_t i = 0; i < order.titles.size(); ++i) {
    html += "<tr>" + ItemCells(order.titles[i]);
    if (i == 0) {
      html += "<td class=\"buyer\" rowspan=\"" + rows + "\">" + EscapeHtml(order.buyer) +
              " <a href=\"#\">和我联系</a></td>";
      html += "<td class=\"status\" rowspan=\"" + rows + "\">" + StatusCell(order.state) + "</td>";
      html += "<td class=\"total\" rowspan=\"" + rows + "\"><div>" + FormatYuan(order.totalFen) +
              "</div>";
      // The price-change link is only offered for waiting orders, the ones PriceChangePage is
      // meant for.
      if (order.state == OrderState::kWaiting) {
        // The address contains "&", which becomes "&amp;" inside the href; the browser turns it
        // back when it follows the link.
        html += "<div><a href=\"" + EscapeHtml(PriceChangeAddress(order.number)) +
                "\">修改价格</a></div>";
      }
      html += "</td>";
    }
    html += "</tr>";
  }
  html += "</table>\n";
  return html;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  // Reserves the unescaped size; each escape grows the string past it.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string PriceChangeAddress(std::string_view orderNumber) {
  // The order number is appended unescaped, for example "123" gives
  // "/trade/modify_price.htm?bizType=200&bizOrderId=123"; callers escape the whole address where
  // it enters an attribute.
  return std::string(kPriceChangePath) + "?bizType=200&bizOrderId=" + std::string(orderNumber);
}

std::string AdjustFeeField(std::string_view orderNumber, size_t item) {
  // Order "123", item 2 gives "adjustFee_123_2"; PriceChangePage numbers items from 1.
  return "adjustFee_" + std::string(orderNumber) + "_" + std::to_string(item);
}

std::string LoginPage(std::string_view redirect, bool wrongLogin) {
  std::string body = "<h1>密码登录</h1>\n";
  if (wrongLogin) body += "<div class=\"error\">账户名或登录密码不正确，请重新输入</div>\n";
  // The form posts to kLoginPath, carrying the redirect in the hidden redirectURL field next to
  // TPL_username and TPL_password.
  body += "<form method=\"post\" action=\"" + std::string(kLoginPath) +
          "\">"
          "<input type=\"hidden\" name=\"redirectURL\" value=\"" +
          EscapeHtml(redirect) +
          "\">"
          "<div><label for=\"TPL_username\">账户名</label> "
          "<input id=\"TPL_username\" name=\"TPL_username\" autocomplete=\"username\"> "
          "<span class=\"hint\">手机号/会员名/邮箱</span></div>"
          "<div><label for=\"TPL_password\">登录密码</label> "
          "<input id=\"TPL_password\" name=\"TPL_password\" type=\"password\" "
          "autocomplete=\"current-password\"></div>"
          "<div><button type=\"submit\">登录</button></div></form>"
          "<div id=\"seen\" hidden></div>"
          // What a site's script learns of the browser, for the tests that check it meets an
          // ordinary one: recorded by the control interface (/control/seen).
          "<script>(function(){var n=navigator,s=[\"userAgent=\"+n.userAgent,"
          "\"webdriver=\"+n.webdriver,\"language=\"+n.language,"
          "\"languages=\"+(n.languages||[]).join(\",\"),\"platform=\"+n.platform,"
          "\"screen=\"+screen.width+\"x\"+screen.height,"
          "\"window=\"+outerWidth+\"x\"+outerHeight].join(\"\\t\");"
          "document.getElementById(\"seen\").textContent=s;"
          "fetch(\"/control/seen\",{method:\"POST\",body:s});})();</script>";
  return Document("淘宝网 - 登录", body);
}

std::string SoldItemsPage(std::string_view seller, const std::vector<SoldOrder>& orders) {
  std::string body = "<div class=\"top\">您好，" + EscapeHtml(seller) + " <a href=\"" +
                     std::string(kLogoutPath) +
                     "\">退出</a></div>\n<h1>已卖出的宝贝</h1>\n"
                     "<div class=\"filter\"><label><input type=\"checkbox\" name=\"hideClosed\">"
                     "不显示已关闭的订单</label></div>\n";
  // The list index, not the order number, drives PlacedAt, so an order's time depends on its
  // position in the list.
  for (size_t i = 0; i < orders.size(); ++i) body += OrderTable(orders[i], i);
  // An empty list shows a notice instead of tables; the button bar follows either way.
  if (orders.empty()) body += "<div class=\"empty\">没有符合条件的宝贝</div>\n";
  body +=
      "<div class=\"bar\"><button type=\"button\">快递单打印</button>"
      "<button type=\"button\">批量发货</button></div>";
  return Document("已卖出的宝贝", body);
}

std::string PriceChangePage(const SoldOrder& order) {
  const std::string address = PriceChangeAddress(order.number);
  std::string body = "<h1>修改订单价格</h1>\n<div>订单编号：" + EscapeHtml(order.number) +
                     " 买家：" + EscapeHtml(order.buyer) + " 当前总价：" +
                     FormatYuan(order.totalFen) + " 元</div>\n";
  // The form posts back to the same address the page was served from, repeating bizOrderId as a
  // hidden field. Each item's adjust field starts at "0".
  body += "<form name=\"modifyPriceForm\" method=\"post\" action=\"" + EscapeHtml(address) +
          "\"><input type=\"hidden\" name=\"bizOrderId\" value=\"" + EscapeHtml(order.number) +
          "\"><table><tr><th>宝贝</th><th>涨价或折扣（元）</th></tr>";
  for (size_t i = 0; i < order.titles.size(); ++i) {
    body += "<tr><td>" + EscapeHtml(order.titles[i]) + "</td><td><input name=\"" +
            AdjustFeeField(order.number, i + 1) + "\" value=\"0\" size=\"8\"></td></tr>";
  }
  body +=
      "</table><p>输入负数为折扣，正数为涨价。如果是货到付款交易，货到付款服务费将由卖家承担。</p>"
      "<div><button type=\"submit\">确定</button></div></form>";
  return Document("修改价格", body);
}

std::string PriceChangedPage(const SoldOrder& order) {
  // Shows order.totalFen exactly as given, so the order passed in carries the new total.
  return Document("修改价格", "<h1>价格修改成功</h1>\n<div>订单编号：" + EscapeHtml(order.number) +
                                  " 新的总价：" + FormatYuan(order.totalFen) +
                                  " 元</div>\n<div><a href=\"" + std::string(kListAddress) +
                                  "\">返回已卖出的宝贝</a></div>");
}

std::string PriceRejectedPage(std::string_view orderNumber, std::string_view reason) {
  // The reason is escaped, so it appears as plain text even if it holds markup characters.
  return Document("修改价格", "<h1 class=\"error\">价格修改失败</h1>\n<div>订单编号：" +
                                  EscapeHtml(orderNumber) + " " + EscapeHtml(reason) +
                                  "</div>\n<div><a href=\"" + std::string(kListAddress) +
                                  "\">返回已卖出的宝贝</a></div>");
}

std::string FailurePage(FailureKind kind) {
  switch (kind) {
    case FailureKind::kError:
      return Document("出错了", "<h1>获取页面内容失败</h1>\n<p>请刷新页面或稍后再试。</p>");
    case FailureKind::kBusy:
      return Document("出错了", "<h1>系统正在紧急处理，请稍后再试</h1>");
    case FailureKind::kCannotDisplay:
      return Document("无法显示网页",
                      "<h1>该页无法显示</h1>\n<p>可能是网络连接有问题，或者网站暂时不可用。</p>");
    case FailureKind::kBadGateway:
      return Document("502 Bad Gateway", "<h1>502 Bad Gateway</h1>");
    case FailureKind::kUnconfirmed:
      return Document("修改价格",
                      "<h1>改价请求已提交</h1>\n<p>处理结果请稍后在订单详情中查看。</p>");
  }
  return "";
}

// Only kBadGateway answers 502; every other kind answers 200 with its error page as the body.
int FailureStatus(FailureKind kind) { return kind == FailureKind::kBadGateway ? 502 : 200; }

std::string RenderedTextPage(std::string_view path) {
  // Reading this.contentDocument works only when the framed page comes from the same origin; the
  // path is escaped because it sits in a quoted attribute.
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>rendered text</title>"
         "</head><body><pre id=\"rendered\"></pre><iframe src=\"" +
         EscapeHtml(path) +
         "\" style=\"width:1200px;height:900px\" onload=\"document.getElementById('rendered')"
         ".textContent = this.contentDocument.body.innerText\"></iframe></body></html>\n";
}

}  // namespace marketsim
