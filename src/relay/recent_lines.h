// The phone's look at a conversation ("1002?"): its last lines as the history shows them,
// so that a forward such as "[1002]buyer_b:那个呢" can be read with what came before it.
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

// The number word of the phone's "1002?" (or "一?"; "？" as well as "?"; blanks around it
// allowed), when `command` is one.
std::optional<TextView> RecentLinesNumberWord(TextView command);

// The answer (the RouteTag follows it): "[1002]buyer_b 最近5句：" and, one a line, the last
// five entries of the conversation's TranscriptTail `tail`, both sides, each as
// "10:20:30 buyer_b:那个呢" cut to 60 characters; fewer when the tail holds fewer.
Text RecentLinesText(TextView windowId, TextView buyerName, TextView tail);

}  // namespace ssz
