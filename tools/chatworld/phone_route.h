// How the modelled relay service reads the route of a text typed into its conversation.
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

struct PhoneRoute {
  Text qq;      // empty: no QQ account named ("0")
  Text fetion;  // empty: no Fetion account named ("0")
};

// The route of `text`, read as an unforgiving relay service would: from the FIRST "->A" on,
// "->A" qq "+" nick "->B" fetion "+" nick. So a marker that a buyer slipped into the text
// before the real RouteTag would win; nullopt when the text carries no complete route.
std::optional<PhoneRoute> ReadPhoneRoute(TextView text);

}  // namespace ssz
