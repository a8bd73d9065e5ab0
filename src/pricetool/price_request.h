// A PriceRequest from the phone ("改价 1001 -10"): which announced order, and the amount.
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

struct PriceRequest {
  // The announced order's number in the summary: 1 for the PhoneOrderNumber 1001.
  std::optional<int> slot;
  // The amount as typed; nullopt when the request has no third piece.
  std::optional<Text> amount;
};

// Splits the request at single blanks: the second piece read as a decimal number, minus
// 1000, rounded down, is the slot (none when it is missing, not a number or outside 0 to
// 100); the third piece is the amount; further pieces are ignored.
PriceRequest ParsePriceRequest(TextView request);

}  // namespace ssz
