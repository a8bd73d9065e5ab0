// The mailbox between relayhost and the price-change assistant: three keys of section
// "option" of setup.ini, the control words of tborder and the texts both sides know.
#pragma once

#include "base/text.h"

namespace ssz {

inline constexpr TextView kKeyOrder = u"tborder";
inline constexpr TextView kKeyMessage = u"tbmsg";
inline constexpr TextView kKeyChange = u"tbchage";

// Control words of tborder.
inline constexpr TextView kOrderSend = u"发送";
inline constexpr TextView kOrderSendAndShow = u"发送+改价";
inline constexpr TextView kOrderShow = u"改价";

// An OrderSummary entry, "订单号+总价【1001】【89.00】客户:buyer 购买商品:title ", is these
// texts between its fields (the phone order number, the total, the buyer, the title); no field
// holds a blank, and the entry ends with one. relayhost reads its buyers' orders back from it.
inline constexpr TextView kSummaryEntryStart = u"订单号+总价【";
inline constexpr TextView kSummaryAfterNumber = u"】【";
inline constexpr TextView kSummaryAfterTotal = u"】客户:";
inline constexpr TextView kSummaryAfterBuyer = u" 购买商品:";

// A price request is recognised by this part ("改价 1001 -10").
inline constexpr TextView kPriceChangeCommand = u"改价 10";

// The assistant's text for the phone (in tbmsg) while the marketplace asks for the seller's
// login again: its requests wait until then.
inline constexpr TextView kPriceLoginNeeded = u"改价需要重新登录，请到电脑上登录";

}  // namespace ssz
