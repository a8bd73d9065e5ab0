/*
 * Reads and writes the tab-separated order text and builds generated order lists. ParseOrders
 * splits the text into lines and each line into tab fields, then checks every field. It stops at
 * the first bad line and returns the orders read before it, with an error naming that line.
 * FormatOrders writes the fields in the order ParseOrders expects.
 */
#include "order_book.h"

#include "money.h"

namespace marketsim {

namespace {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // With npos, substr runs to the end; an empty text or a trailing separator yields an empty
    // last part, so "a\tb\t" gives three parts.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsOrderNumber(std::string_view s) {
  // Allows 1 to 24 ASCII digits, with no sign or blanks.
  if (s.empty() || s.size() > 24) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A buyer or title is shown on a page and written back in this format: no control characters.
bool IsPrintable(std::string_view s) {
  for (unsigned char c : s) {
    // Bytes above 0x7f pass, so UTF-8 names and titles are accepted.
    if (c < 0x20 || c == 0x7f) return false;
  }
  return !s.empty();
}

}  // namespace

std::string_view StateWord(OrderState state) {
  switch (state) {
    case OrderState::kWaiting:
      return "waiting";
    case OrderState::kPaid:
      return "paid";
    case OrderState::kClosed:
      return "closed";
  }
  // Reached only for a value outside the enum's three states.
  return "waiting";
}

ParsedOrders ParseOrders(std::string_view text) {
  ParsedOrders result;
  int lineNumber = 0;
  for (std::string_view line : SplitAt(text, '\n')) {
    // Counting includes skipped and comment lines, so an error's number matches the line's place
    // in the text.
    ++lineNumber;
    // Dropping a trailing CR lets CRLF text parse like LF text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const std::vector<std::string_view> fields = SplitAt(line, '\t');
    // Any field from the fifth on is one more item's title, so an order with two items has six
    // fields.
    if (fields.size() < 5) {
      result.error = where + "needs number, state, total, buyer and a title, separated by tabs";
      return result;
    }
    SoldOrder order;
    order.number = fields[0];
    if (!IsOrderNumber(fields[0])) {
      result.error = where + "the order number is not a number";
      return result;
    }
    if (fields[1] == "waiting") {
      order.state = OrderState::kWaiting;
    } else if (fields[1] == "paid") {
      order.state = OrderState::kPaid;
    } else if (fields[1] == "closed") {
      order.state = OrderState::kClosed;
    } else {
      result.error = where + "the state is not waiting, paid or closed";
      return result;
    }
    const std::optional<int64_t> total = ParseYuan(fields[2]);
    // Negative totals are rejected; "-0" parses to 0 and is kept.
    if (!total || *total < 0) {
      result.error = where + "the total is not an amount in yuan";
      return result;
    }
    order.totalFen = *total;
    order.buyer = fields[3];
    for (size_t i = 4; i < fields.size(); ++i) order.titles.emplace_back(fields[i]);
    bool printable = IsPrintable(order.buyer);
    for (const std::string& title : order.titles) printable = printable && IsPrintable(title);
    if (!printable) {
      result.error = where + "a buyer or title is empty or holds control characters";
      return result;
    }
    // Linear search over the earlier orders makes duplicate checking quadratic in the number of
    // lines.
    for (const SoldOrder& earlier : result.orders) {
      if (earlier.number == order.number) {
        result.error = where + "the order number " + order.number + " is listed twice";
        return result;
      }
    }
    result.orders.push_back(std::move(order));
  }
  return result;
}

std::string FormatOrders(const std::vector<SoldOrder>& orders) {
  std::string text;
  for (const SoldOrder& order : orders) {
    text += order.number + "\t" + std::string(StateWord(order.state)) + "\t" +
            FormatYuan(order.totalFen) + "\t" + order.buyer;
    for (const std::string& title : order.titles) text += "\t" + title;
    text += "\n";
  }
  return text;
}

std::vector<SoldOrder> GenerateOrders(int count) {
  std::vector<SoldOrder> orders;
  for (int i = 1; i <= count; ++i) {
    SoldOrder order;
    // Numbers start at 3300000001 and are all digits, so IsOrderNumber accepts them.
    order.number = std::to_string(3300000000LL + i);
    order.state = OrderState::kWaiting;
    // For i=1 this gives 1101 fen ("11.01"); for i=150 it gives 1000+15000+50 = 16050. The total
    // rises with i, so every total is distinct.
    order.totalFen = 1000 + 100LL * i + i % 100;
    order.buyer = "buyer" + std::to_string(i);
    order.titles.push_back("宝贝" + std::to_string(i) + "号");
    orders.push_back(std::move(order));
  }
  return orders;
}

}  // namespace marketsim
