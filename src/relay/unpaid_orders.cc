#include "relay/unpaid_orders.h"

#include <algorithm>

#include "base/lower_case.h"
#include "base/relay_markers.h"
#include "settings/exchange_keys.h"

namespace ssz {

namespace {

// What both of the assistant's texts for an empty list say.
constexpr TextView kNoUnpaidOrders = u"没有<等待买家付款>的订单";

// A list older than this says too little of what the buyer owes now.
constexpr int64_t kListLifeSeconds = 3600;

// The text from `at` up to `end`, moving `at` past `end`; nullopt when `end` does not follow.
std::optional<TextView> FieldUpTo(TextView text, size_t& at, TextView end) {
  const size_t stop = text.find(end, at);
  if (stop == TextView::npos) return std::nullopt;
  const TextView field = text.substr(at, stop - at);
  at = stop + end.size();
  return field;
}

// A buyer's name as the assistant writes it in its list: the marketplace's list is read in
// lower case and without blanks, and the whole text made harmless for the relay.
Text AsListed(TextView buyerName) {
  Text name(buyerName);
  std::erase(name, u' ');
  return WithoutRelayMarkers(LowerCase(name));
}

}  // namespace

std::optional<std::vector<UnpaidOrder>> OrdersOfPhoneText(TextView text) {
  std::vector<UnpaidOrder> orders;
  for (size_t at = text.find(kSummaryEntryStart); at != TextView::npos;
       at = text.find(kSummaryEntryStart, at)) {
    at += kSummaryEntryStart.size();
    const auto number = FieldUpTo(text, at, kSummaryAfterNumber);
    if (!number) break;
    const auto total = FieldUpTo(text, at, kSummaryAfterTotal);
    if (!total) break;
    const auto buyer = FieldUpTo(text, at, kSummaryAfterBuyer);
    if (!buyer) break;
    orders.push_back({Text(*number), Text(*total), Text(*buyer)});
    // The title runs to the entry's closing blank.
    at = text.find(u' ', at);
  }
  if (orders.empty() && !Contains(text, kNoUnpaidOrders)) return std::nullopt;
  return orders;
}

void UnpaidOrders::Sent(TextView text, const LocalTime& at) {
  auto orders = OrdersOfPhoneText(text);
  if (!orders) return;
  orders_ = std::move(*orders);
  sentAt_ = at;
}

Text UnpaidOrders::TagFor(TextView buyerName, const LocalTime& now) const {
  if (!sentAt_) return Text();
  const int64_t age = SecondNumber(now) - SecondNumber(*sentAt_);
  if (age < 0 || age >= kListLifeSeconds) return Text();
  const Text buyer = AsListed(buyerName);
  if (buyer.empty()) return Text();
  const auto owes = [&](const UnpaidOrder& order) { return order.buyer == buyer; };
  const auto newest = std::find_if(orders_.begin(), orders_.end(), owes);
  if (newest == orders_.end()) return Text();
  Text tag = u" 【待付款订单";
  tag += newest->number;
  tag += u"：";
  tag += newest->total;
  if (const auto count = std::count_if(orders_.begin(), orders_.end(), owes); count > 1)
    tag += u"等" + NumberText(count) + u"单";
  tag += u"】";
  return tag;
}

}  // namespace ssz
