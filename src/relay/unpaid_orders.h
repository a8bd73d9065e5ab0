// The orders waiting for payment as the price-change assistant last sent them to the phone,
// so that a buyer's forward can carry the buyer's own order beside the message.
#pragma once

#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/text.h"

namespace ssz {

struct UnpaidOrder {
  Text number;  // the phone's order number, "1001"
  Text total;   // as the marketplace shows it, "89.00"
  Text buyer;   // lower case, without blanks, as the assistant writes it
  friend bool operator==(const UnpaidOrder&, const UnpaidOrder&) = default;
};

// The orders of a text of the assistant's for the phone, in its order (the marketplace's:
// newest first): its OrderSummary entries "订单号+总价【1001】【89.00】客户:buyer 购买商品:title "
// (after "新订单:" or not); none when it says that no order waits for payment; nullopt for any
// other text (a price result, the login notice), which says nothing of the orders.
std::optional<std::vector<UnpaidOrder>> OrdersOfPhoneText(TextView text);

class UnpaidOrders {
 public:
  // A text of the assistant's reached the phone at `at`: a list (also an empty one) replaces
  // the one kept; any other text leaves it.
  void Sent(TextView text, const LocalTime& at);

  // What a forward of `buyerName` carries before its RouteTag at `now`: "
  // 【待付款订单1001：89.00】" for the buyer's newest order, with "等3单" when the buyer has three;
  // empty when the buyer has none, or the list is an hour old or older, or none was sent.
  Text TagFor(TextView buyerName, const LocalTime& now) const;

 private:
  std::vector<UnpaidOrder> orders_;
  std::optional<LocalTime> sentAt_;
};

}  // namespace ssz
