// RouteTag: the suffix that tells the relay service which QQ and Fetion accounts get a text.
#pragma once

#include "base/text.h"
#include "relay/relay_config.h"

namespace ssz {

// "->A" QQ "+" nickname, then "->B" Fetion "+" nickname; an empty number gives "->A0+0" or
// "->B0+0". Built from the editors as they stand, without trimming.
Text RouteTag(const RelayConfig& config);

// `text` with every route marker "->" replaced by "→", so that text from outside (a buyer's
// name or message, an order summary) can never name an account: only the RouteTag routes.
Text WithoutRouteMarkers(TextView text);

}  // namespace ssz
