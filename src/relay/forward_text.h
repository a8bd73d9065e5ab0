// ForwardText: how a buyer's message is written for the phone.
#pragma once

#include "base/text.h"

namespace ssz {

// "[" windowId "]" buyerName ":" message, then the RouteTag. An empty message, or a single
// blank, is written as "表情" (a message of pictures only). The buyer's name and message
// are the buyer's own text: their route markers are neutralised, so the RouteTag is the
// only one in the result. `note` (a suggested answer) follows the message, made as harmless.
Text ForwardText(TextView windowId, TextView buyerName, TextView message, TextView routeTag,
                 TextView note = {});

}  // namespace ssz
