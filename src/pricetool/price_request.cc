/*
 * Splits a phone request at blanks and reads its second piece as a plain decimal number for the
 * slot and its third piece, unchecked, as the amount.
 */
#include "pricetool/price_request.h"

#include <cmath>
#include <string>
#include <vector>

namespace ssz {

namespace {

// Each blank ends a piece, so two blanks in a row leave an empty piece, and a doubled blank before
// the number makes the slot missing.
std::vector<TextView> SplitAtBlanks(TextView text) {
  std::vector<TextView> pieces;
  size_t start = 0;
  for (;;) {
    const size_t blank = text.find(u' ', start);
    pieces.push_back(text.substr(start, blank == TextView::npos ? TextView::npos : blank - start));
    if (blank == TextView::npos) return pieces;
    start = blank + 1;
  }
}

// A plain decimal number ("1001", "1001.5"); nullopt for anything else.
std::optional<double> DecimalNumber(TextView text) {
  std::string ascii;
  bool digits = false, point = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      digits = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
    ascii += static_cast<char>(c);
  }
  // A lone "." has no digit and is rejected here, before stod sees it.
  if (!digits || ascii.size() > 15) return std::nullopt;
  return std::stod(ascii);
}

}  // namespace

PriceRequest ParsePriceRequest(TextView request) {
  const std::vector<TextView> pieces = SplitAtBlanks(request);
  PriceRequest parsed;
  if (pieces.size() >= 2) {
    if (const auto number = DecimalNumber(pieces[1])) {
      // "1001.5" gives floor(1.5) = 1; "999" gives -1, which is out of range, so the slot stays
      // empty.
      const double slot = std::floor(*number - 1000);
      if (slot >= 0 && slot <= 100) parsed.slot = static_cast<int>(slot);
    }
  }
  // A request ending in a blank gives an empty amount, not nullopt.
  if (pieces.size() >= 3) parsed.amount = Text(pieces[2]);
  return parsed;
}

}  // namespace ssz
