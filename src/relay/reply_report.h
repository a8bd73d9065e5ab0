// What the phone is told when one of its replies did not reach the buyer.
#pragma once

#include "base/text.h"

namespace ssz {

inline constexpr TextView kReplyNotDelivered = u"回复未送达";

// "回复未送达[1001]：" and the reply (route markers neutralised; the RouteTag follows it);
// without the brackets when the conversation has no number any more.
Text UndeliveredReplyText(TextView windowId, TextView reply);

}  // namespace ssz
