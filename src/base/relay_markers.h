// Texts from outside (buyers, the marketplace) that are typed into the relay conversation
// must not carry what the relay service or the relay loop read as structure there.
#pragma once

#include "base/text.h"

namespace ssz {

// A route marker ("->") becomes "→": only the system's own RouteTag routes a text.
Text WithoutRouteMarkers(TextView text);

// Route markers and the transcript's entry separator "|" (which becomes "｜") made harmless,
// so that a text cannot pass for an entry of the relay account when the conversation is read.
Text WithoutRelayMarkers(TextView text);

}  // namespace ssz
