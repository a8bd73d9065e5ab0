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

// A price request is recognised by this part ("改价 1001 -10").
inline constexpr TextView kPriceChangeCommand = u"改价 10";

// The assistant's text for the phone (in tbmsg) while the marketplace asks for the seller's
// login again: its requests wait until then.
inline constexpr TextView kPriceLoginNeeded = u"改价需要重新登录，请到电脑上登录";

}  // namespace ssz
