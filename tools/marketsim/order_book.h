// The seller's sold orders as the simulated marketplace holds them, and the plain text format
// in which tests and the demo give them: one order a line, fields separated by tabs,
//   number  state  total  buyer  title [title of the second item ...]
// where state is "waiting" (waiting for payment), "paid" or "closed" and total is in yuan
// ("128.00"). An order has one item per title. Empty lines and lines starting with "#" are
// skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marketsim {

enum class OrderState { kWaiting, kPaid, kClosed };

struct SoldOrder {
  std::string number;
  OrderState state = OrderState::kWaiting;
  int64_t totalFen = 0;
  std::string buyer;
  std::vector<std::string> titles;  // one per item, at least one
};

struct ParsedOrders {
  std::vector<SoldOrder> orders;
  std::string error;  // empty when every line was understood; else the first fault
};

// Reads the text format; on a fault `error` names the line and what is wrong with it.
ParsedOrders ParseOrders(std::string_view text);

// Writes orders in the text format that ParseOrders reads.
std::string FormatOrders(const std::vector<SoldOrder>& orders);

// `count` orders waiting for payment with distinct numbers, buyers, titles and totals, for
// lists longer than a page of the phone's summary.
std::vector<SoldOrder> GenerateOrders(int count);

std::string_view StateWord(OrderState state);

}  // namespace marketsim
