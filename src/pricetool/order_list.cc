#include "pricetool/order_list.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/lower_case.h"
#include "settings/exchange_keys.h"

namespace ssz {

namespace {

constexpr TextView kAreaStart = u"不显示已关闭的订单";
constexpr TextView kAreaEnd = u"快递单打印";
constexpr TextView kOrderOpening = u"订单编号：";
constexpr TextView kPriceLink = u"修改价格";
constexpr TextView kComplaint = u"投诉维权";
constexpr TextView kClose = u"关闭交易";
constexpr size_t kTitleLength = 30;

// Where the markers of the order area start, in ascending order.
struct Markers {
  std::vector<uint32_t> openings, priceLinks, complaints, closes;
};

// What the rewrite of the order area does with a character: most are copied as they are.
enum class Kind : uint8_t { kCopy, kBlank, kCarriageReturn, kUpperCase, kMarkerEnd, kAreaEnd };

const std::array<Kind, 0x10000>& Kinds() {
  static const std::array<Kind, 0x10000> kinds = [] {
    std::array<Kind, 0x10000> k{};
    k[u' '] = Kind::kBlank;
    k[u'\r'] = Kind::kCarriageReturn;
    for (uint32_t c = 0; c < k.size(); ++c)
      if (LowerCaseOf(static_cast<char16_t>(c)) != c) k[c] = Kind::kUpperCase;
    for (TextView marker : {kOrderOpening, kPriceLink, kComplaint, kClose})
      k[marker.back()] = Kind::kMarkerEnd;
    k[kAreaEnd.front()] = Kind::kAreaEnd;
    return k;
  }();
  return kinds;
}

// Notes a marker that the character just written at `end` completes.
void NoteMarker(const char16_t* out, size_t end, Markers& markers) {
  auto note = [&](std::vector<uint32_t>& list, TextView marker) {
    if (end + 1 >= marker.size() &&
        TextView(out + end + 1 - marker.size(), marker.size()) == marker)
      list.push_back(static_cast<uint32_t>(end + 1 - marker.size()));
  };
  switch (out[end]) {
    case u'：':
      note(markers.openings, kOrderOpening);
      break;
    case u'格':
      note(markers.priceLinks, kPriceLink);
      break;
    case u'权':
      note(markers.complaints, kComplaint);
      break;
    case u'易':
      note(markers.closes, kClose);
      break;
    default:
      break;
  }
}

// The order area of the page text as the cutting rules leave it: runs of blanks shrunk (two
// blanks become one, twice over), letters in lower case, everything before the area's start
// and after the first character of its end dropped, the first line dropped and the other
// lines joined. The area's markers hold no blanks and no letters, so they are found in the
// text as it stands, and the area is rewritten in one pass that notes the order markers.
Text OrderArea(TextView text, Markers& markers) {
  const size_t start = text.find(kAreaStart);
  if (start != TextView::npos) text.remove_prefix(start);
  const size_t firstBreak = text.find(u"\r\n");
  if (firstBreak == TextView::npos || Contains(text.substr(0, firstBreak), kAreaEnd)) return Text();
  text.remove_prefix(firstBreak + 2);

  const auto& kinds = Kinds();
  Text out(text.size(), u'\0');
  char16_t* const begin = out.data();
  char16_t* write = begin;
  const char16_t* read = text.data();
  const char16_t* const stop = read + text.size();
  while (read < stop) {
    const char16_t c = *read;
    switch (kinds[c]) {
      case Kind::kCopy:
        // Most of a page is copied as it is: stay in this loop while it lasts.
        do {
          *write++ = *read++;
        } while (read < stop && kinds[*read] == Kind::kCopy);
        continue;
      case Kind::kBlank: {
        // One replacement pass turns a run of n blanks into ceil(n / 2); two, ceil(n / 4).
        const char16_t* run = read;
        while (read < stop && *read == u' ') ++read;
        write = std::fill_n(write, (read - run + 3) / 4, u' ');
        continue;
      }
      case Kind::kCarriageReturn:
        if (read + 1 < stop && read[1] == u'\n') {
          read += 2;
          continue;
        }
        break;
      case Kind::kUpperCase:
        *write++ = LowerCaseOf(c);
        ++read;
        continue;
      case Kind::kMarkerEnd:
        *write = c;
        NoteMarker(begin, static_cast<size_t>(write++ - begin), markers);
        ++read;
        continue;
      case Kind::kAreaEnd:
        if (TextView(read, static_cast<size_t>(stop - read)).starts_with(kAreaEnd)) {
          *write++ = c;
          read = stop;
          continue;
        }
        break;
    }
    *write++ = c;
    ++read;
  }
  out.resize(static_cast<size_t>(write - begin));
  return out;
}

// The first marker of `list` that starts at or after `from` and ends by `to`; npos if none.
size_t FirstMarker(const std::vector<uint32_t>& list, size_t from, size_t to, size_t length) {
  const auto it = std::lower_bound(list.begin(), list.end(), from);
  return it != list.end() && *it + length <= to ? *it : TextView::npos;
}

// The text from index `index` to the end; empty when the text is shorter.
TextView From(TextView text, size_t index) {
  return index < text.size() ? text.substr(index) : TextView{};
}

// A 1-based position (0 when missing) of an absolute marker start within the block.
size_t PositionInBlock(size_t marker, size_t blockStart) {
  return marker == TextView::npos ? 0 : marker - blockStart + 1;
}

void AssignWithoutBlanks(Text& target, TextView text) {
  target.assign(text);
  target.erase(std::remove(target.begin(), target.end(), u' '), target.end());
}

// The fields of the block area[start, end) whose price-change link is known to be in it.
ListedOrder CutBlock(const Text& area, size_t start, size_t end, const Markers& markers) {
  const TextView block(area.data() + start, end - start);
  auto first = [&](const std::vector<uint32_t>& list, size_t from, TextView marker) {
    return FirstMarker(list, start + from, end, marker.size());
  };
  ListedOrder order;
  if (const size_t blank = block.find(u' '); blank != TextView::npos)
    order.orderNumber.assign(block.substr(0, blank));

  // The title starts three characters after the first ":" and ends ten before "投诉维权".
  const size_t colon = block.find(u':');
  const size_t titleAt = (colon == TextView::npos ? 0 : colon + 1) + 2;
  TextView title = From(block, titleAt);
  const size_t complaintInTitle =
      PositionInBlock(first(markers.complaints, titleAt, kComplaint), start + titleAt);
  if (complaintInTitle >= 10) title = title.substr(0, complaintInTitle - 10);
  AssignWithoutBlanks(order.title, title);
  if (order.title.size() > kTitleLength) order.title.resize(kTitleLength);

  // The buyer starts after the character that follows "投诉维权" and ends at a blank.
  const size_t buyerAt = PositionInBlock(first(markers.complaints, 0, kComplaint), start) + 4;
  const TextView buyer = From(block, buyerAt);
  AssignWithoutBlanks(order.buyer, buyer.substr(0, buyer.find(u' ')));

  // The total starts after the character that follows "关闭交易" and ends at "修改价格".
  const size_t totalAt = PositionInBlock(first(markers.closes, 0, kClose), start) + 4;
  const TextView total = From(block, totalAt);
  const size_t link = first(markers.priceLinks, totalAt, kPriceLink);
  AssignWithoutBlanks(order.total,
                      link == TextView::npos ? total : total.substr(0, link - start - totalAt));
  return order;
}

}  // namespace

std::vector<ListedOrder> CutOrderList(TextView outerText) {
  Markers markers;
  const Text area = OrderArea(outerText, markers);
  std::vector<ListedOrder> orders;
  orders.reserve(markers.priceLinks.size());
  const auto& openings = markers.openings;
  for (size_t i = 0; i < openings.size(); ++i) {
    const size_t start = openings[i] + kOrderOpening.size();
    const size_t end = i + 1 < openings.size() ? openings[i + 1] : area.size();
    if (FirstMarker(markers.priceLinks, start, end, kPriceLink.size()) == TextView::npos) continue;
    orders.push_back(CutBlock(area, start, end, markers));
  }
  return orders;
}

Text OrderSummaryText(const std::vector<ListedOrder>& orders) {
  Text summary;
  summary.reserve(orders.size() * 64);
  int number = 1001;
  for (const ListedOrder& order : orders) {
    summary += kSummaryEntryStart;
    for (char c : std::to_string(number++)) summary += static_cast<char16_t>(c);
    summary += kSummaryAfterNumber;
    summary += order.total;
    summary += kSummaryAfterTotal;
    summary += order.buyer;
    summary += kSummaryAfterBuyer;
    summary += order.title;
    summary += u' ';
  }
  return summary;
}

}  // namespace ssz
