#include "relay/text_match.h"

#include <array>
#include <bitset>
#include <cstdlib>
#include <string>

namespace ssz {

namespace {
constexpr TextView kDigits = u"0123456789";
constexpr TextView kNumerals = u"十一二三四五六七八九";

// The digit string is converted as a whole: adding digit by digit in floating point drifts
// from the number the string writes once it passes 2^53.
double NumberOver(TextView table, TextView text) {
  std::string digits = "0";
  digits.reserve(text.size() + 1);
  for (char16_t c : text) {
    const size_t digit = table.find(c);
    if (digit == TextView::npos) return 0;
    digits += static_cast<char>('0' + digit);
  }
  return std::strtod(digits.c_str(), nullptr);  // HUGE_VAL past the largest double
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
  if (n < 0) return {};
  Text out;
  for (char c : std::to_string(n)) out += kNumerals[static_cast<size_t>(c - '0')];
  return out;
}

}  // namespace ssz
