#include "relay/text_match.h"

#include <array>
#include <bitset>
#include <string>

namespace ssz {

namespace {
constexpr TextView kDigits = u"0123456789";
constexpr TextView kNumerals = u"十一二三四五六七八九";

double NumberOver(TextView table, TextView text) {
  double value = 0;
  for (char16_t c : text) {
    const size_t digit = table.find(c);
    if (digit == TextView::npos) return 0;
    value = value * 10 + static_cast<double>(digit);
  }
  return value;
}
}  // namespace

double DigitNumber(TextView text) { return NumberOver(kDigits, text); }

double ChineseNumber(TextView text) { return NumberOver(kNumerals, text); }

double MatchScore(TextView q, TextView m) {
  if (q.empty() || m.empty()) return 0;
  // One bit per UTF-16 code unit: which units occur in m.
  static thread_local std::bitset<65536> inM;
  inM.reset();
  for (char16_t c : m) inM.set(c);
  size_t count = 0;
  for (char16_t c : q) count += inM.test(c) ? 1 : 0;
  return 2.0 * static_cast<double>(count) / static_cast<double>(q.size() + m.size());
}

Text ChineseId(int n) {
  Text out;
  for (char c : std::to_string(n)) out += kNumerals[static_cast<size_t>(c - '0')];
  return out;
}

}  // namespace ssz
