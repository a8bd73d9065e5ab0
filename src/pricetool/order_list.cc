#include "pricetool/order_list.h"

#include <string>

namespace ssz {

namespace {

constexpr TextView kAreaStart = u"不显示已关闭的订单";
constexpr TextView kAreaEnd = u"快递单打印";
constexpr TextView kOrderOpening = u"订单编号：";
constexpr TextView kPriceLink = u"修改价格";
constexpr TextView kComplaint = u"投诉维权";
constexpr TextView kClose = u"关闭交易";
constexpr size_t kTitleLength = 30;

// The text from the 1-based position `start` to the end; empty when the text is shorter.
TextView From(TextView text, size_t start) {
  const size_t index = start == 0 ? 0 : start - 1;
  return index < text.size() ? text.substr(index) : TextView{};
}

// The 1-based position of `part` in `text`, 0 when it is missing.
size_t Position(TextView text, TextView part) {
  const size_t at = text.find(part);
  return at == TextView::npos ? 0 : at + 1;
}

TextView Before(TextView text, TextView part) { return text.substr(0, text.find(part)); }

Text WithoutBlanks(TextView text) {
  Text out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != u' ') out += c;
  return out;
}

char16_t Lower(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'Ａ' && c <= u'Ｚ')) return static_cast<char16_t>(c + 32);
  return c;
}

// Two consecutive blanks become one, twice over, and letters become lower case.
Text Normalised(TextView text) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ') {
      // One replacement pass turns a run of n blanks into ceil(n / 2); two passes, ceil(n / 4).
      size_t run = 1;
      while (i + run < text.size() && text[i + run] == u' ') ++run;
      out.append((run + 3) / 4, u' ');
      i += run - 1;
      continue;
    }
    out += Lower(text[i]);
  }
  return out;
}

// From the start of the order area up to and including the first character of its end,
// the first line dropped and the other lines joined.
Text OrderArea(TextView text) {
  const size_t start = text.find(kAreaStart);
  if (start != TextView::npos) text.remove_prefix(start);
  const size_t end = text.find(kAreaEnd);
  if (end != TextView::npos) text = text.substr(0, end + 1);
  Text joined;
  joined.reserve(text.size());
  size_t line = text.find(u"\r\n");
  while (line != TextView::npos) {
    const size_t next = text.find(u"\r\n", line + 2);
    joined += text.substr(line + 2, next == TextView::npos ? TextView::npos : next - line - 2);
    line = next;
  }
  return joined;
}

ListedOrder CutBlock(TextView block) {
  ListedOrder order;
  const size_t blank = block.find(u' ');
  if (blank != TextView::npos) order.orderNumber = Text(block.substr(0, blank));

  TextView title = From(block, Position(block, u":") + 3);
  const size_t complaintInTitle = Position(title, kComplaint);
  if (complaintInTitle >= 10) title = title.substr(0, complaintInTitle - 10);
  order.title = WithoutBlanks(title).substr(0, kTitleLength);

  order.buyer = WithoutBlanks(Before(From(block, Position(block, kComplaint) + 5), u" "));
  order.total = WithoutBlanks(Before(From(block, Position(block, kClose) + 5), kPriceLink));
  return order;
}

}  // namespace

std::vector<ListedOrder> CutOrderList(TextView outerText) {
  const Text area = OrderArea(Normalised(outerText));
  std::vector<ListedOrder> orders;
  TextView rest = area;
  size_t opening = rest.find(kOrderOpening);
  while (opening != TextView::npos) {
    rest.remove_prefix(opening + kOrderOpening.size());
    opening = rest.find(kOrderOpening);
    const TextView block = rest.substr(0, opening);
    if (Contains(block, kPriceLink)) orders.push_back(CutBlock(block));
  }
  return orders;
}

Text OrderSummaryText(const std::vector<ListedOrder>& orders) {
  Text summary;
  int number = 1001;
  for (const ListedOrder& order : orders) {
    summary += u"订单号+总价【";
    for (char c : std::to_string(number++)) summary += static_cast<char16_t>(c);
    summary +=
        u"】【" + order.total + u"】客户:" + order.buyer + u" 购买商品:" + order.title + u" ";
  }
  return summary;
}

}  // namespace ssz
