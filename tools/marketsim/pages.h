// The simulated marketplace's pages as HTML (UTF-8). Their markup and rendered text carry the
// markers the price-change assistant looks for; see README.md for the layout of the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "order_book.h"

namespace marketsim {

// Where the pages live on the trade site.
inline constexpr std::string_view kListPath = "/trade/itemlist/list_sold_items.htm";
inline constexpr std::string_view kListAddress =
    "/trade/itemlist/list_sold_items.htm?tracelog=tmcbb";
inline constexpr std::string_view kPriceChangePath = "/trade/modify_price.htm";
inline constexpr std::string_view kLoginPath = "/member/login.jhtml";
inline constexpr std::string_view kLogoutPath = "/member/logout.jhtml";

// The price-change address of an order, as the list's link gives it.
std::string PriceChangeAddress(std::string_view orderNumber);

// The name of the adjust-amount field of an order's `item`-th item (from 1).
std::string AdjustFeeField(std::string_view orderNumber, size_t item);

// The login form; `redirect` is where a successful login goes, `wrongLogin` adds the notice
// that the account name or password was not accepted.
std::string LoginPage(std::string_view redirect, bool wrongLogin);

// The sold-items list of `seller`, every order in the given order.
std::string SoldItemsPage(std::string_view seller, const std::vector<SoldOrder>& orders);

// The price-change form of a waiting order: one adjust-amount field per item.
std::string PriceChangePage(const SoldOrder& order);

// The answers to a submitted price change.
std::string PriceChangedPage(const SoldOrder& order);
std::string PriceRejectedPage(std::string_view orderNumber, std::string_view reason);

// The marketplace's own error pages, the browser's page for a load that failed, a
// gateway's answer 502 when the marketplace behind it is down, and (for a submitted price
// change only) an answer that takes the change without saying "价格修改成功".
enum class FailureKind { kError, kBusy, kCannotDisplay, kBadGateway, kUnconfirmed };
std::string FailurePage(FailureKind kind);
// The HTTP status of the failure's answer: 502 for the gateway, 200 for the pages.
int FailureStatus(FailureKind kind);

// A helper page for tests: shows the page at `path` (same site) in a frame and, once it has
// loaded, copies the frame's rendered text (document.body.innerText) into <pre id="rendered">,
// so that a headless browser's dump of this page carries the text the browser rendered.
std::string RenderedTextPage(std::string_view path);

// Text made safe to stand in HTML content or a quoted attribute.
std::string EscapeHtml(std::string_view text);

}  // namespace marketsim
