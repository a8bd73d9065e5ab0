// RouteTag: the suffix that tells the relay service which QQ and Fetion accounts get a text.
#pragma once

#include "base/relay_markers.h"
#include "base/text.h"
#include "relay/relay_config.h"

namespace ssz {

// "->A" QQ "+" nickname, then "->B" Fetion "+" nickname; an empty number gives "->A0+0" or
// "->B0+0". Built from the editors as they stand, without trimming.
Text RouteTag(const RelayConfig& config);

}  // namespace ssz
