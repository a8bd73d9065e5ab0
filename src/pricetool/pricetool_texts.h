// The price-change assistant's own texts: what Label1 shows and what goes to the phone.
#pragma once

#include "base/text.h"

namespace ssz {

// Label1.
inline constexpr TextView kStateAtStart = u"淘宝改价专用窗口，请勿关闭！";
inline constexpr TextView kStateLogin = u"请先登陆！";
inline constexpr TextView kStateLoggedIn =
    u"登陆成功，请不要关闭本窗口，当有订单会自动通知您！点击右边按钮最小化到托盘！";
inline constexpr TextView kStateNoOrders =
    u"登陆成功，暂时没有需要修改价格的订单，当有订单会自动通知您！";

// tbmsg.
inline constexpr TextView kNewOrdersPrefix = u"新订单:";
inline constexpr TextView kNoOrdersNotice = u"目前还没有<等待买家付款>的订单";
inline constexpr TextView kEmptySummaryAnswer = u"还没有<等待买家付款>的订单";

// tbchage: the PriceResults.
inline constexpr TextView kPriceSucceeded = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";
inline constexpr TextView kPriceFailed = u"改价失败，将重新发送改价后订单情况。请稍等。。。。";
inline constexpr TextView kPriceUnconfirmed = u"改价异常，将重新发送改价后订单情况。请稍等。。。。";

// Markers of the marketplace's pages.
inline constexpr TextView kLoginMarkerAccount = u">账户名<";
inline constexpr TextView kLoginMarkerName = u">手机号/会员名/邮箱<";
inline constexpr TextView kLoadFailedMarker = u"无法显示";
inline constexpr TextView kListMarker = u"快递单打印";
inline constexpr TextView kPriceLinkMarker = u"修改价格";
inline constexpr TextView kOrderAreaMarker = u"不显示已关闭的订单";
inline constexpr TextView kPricePageMarker = u"货到付款服务费将由卖家承担";
inline constexpr TextView kPriceErrorMarkers[] = {u"获取页面内容失败", u"正在紧急处理"};
inline constexpr TextView kAdjustFieldMarker = u"adjustfee_";
inline constexpr TextView kPriceFormName = u"modifyPriceForm";
inline constexpr TextView kPriceConfirmedMarker = u"价格修改成功";

// The marketplace's addresses: the trade site (setting "tradesite") followed by these.
inline constexpr TextView kDefaultTradeSite = u"https://trade.taobao.com";
inline constexpr TextView kListPath = u"/trade/itemlist/list_sold_items.htm?tracelog=tmcbb";
inline constexpr TextView kPriceChangePath = u"/trade/modify_price.htm?bizType=200&bizOrderId=";
inline constexpr TextView kTradeSiteKey = u"tradesite";

}  // namespace ssz
