// Cutting the sold-items list's rendered text into the orders that wait for payment.
#pragma once

#include <vector>

#include "base/text.h"

namespace ssz {

// One order with a price-change link, as the list's text gives it (lower case, blanks
// removed where the cutting rules remove them).
struct ListedOrder {
  Text orderNumber;
  Text title;
  Text buyer;
  Text total;
  friend bool operator==(const ListedOrder&, const ListedOrder&) = default;
};

// The orders of the list page's outer text (lines ending in CR LF), in page order: only the
// blocks with a price-change link ("修改价格").
std::vector<ListedOrder> CutOrderList(TextView outerText);

// The OrderSummary of `orders`: one entry per order numbered from 1001, each ending in a blank.
Text OrderSummaryText(const std::vector<ListedOrder>& orders);

}  // namespace ssz
