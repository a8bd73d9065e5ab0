/*
 * Converts between signed amounts in fen and yuan text. FormatYuan always prints two decimals, and
 * ParseYuan accepts only a trimmed, optionally signed amount.
 */
#include "money.h"

namespace marketsim {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FormatYuan(int64_t fen) {
  // Negating through uint64_t gives the magnitude even for the most negative int64_t, where
  // negating the signed value would overflow.
  const uint64_t magnitude = fen < 0 ? 0 - static_cast<uint64_t>(fen) : static_cast<uint64_t>(fen);
  std::string cents = std::to_string(magnitude % 100);
  // Pads single-digit fen, so -350 gives magnitude 350, cents "50" and "-3.50", while 5 gives
  // "0.05".
  if (cents.size() < 2) cents.insert(0, "0");
  return (fen < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

std::optional<int64_t> ParseYuan(std::string_view typed) {
  std::string_view s = TrimBlanks(typed);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Up to twelve digits of yuan: far beyond any price, far below overflow.
  int64_t yuan = 0;
  size_t digits = 0;
  while (digits < s.size() && IsDigit(s[digits])) {
    // A thirteenth digit fails; twelve nines times 100 plus 99 still fits in int64_t.
    if (digits == 12) return std::nullopt;
    yuan = yuan * 10 + (s[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  s.remove_prefix(digits);
  int64_t fen = 0;
  if (!s.empty()) {
    // After the digits, only a "." with one or two characters may remain: ".5" pads to 50 fen,
    // while "3." and ".505" fail.
    if (s.front() != '.' || s.size() < 2 || s.size() > 3) return std::nullopt;
    for (size_t i = 1; i < 3; ++i) {
      const char c = i < s.size() ? s[i] : '0';
      if (!IsDigit(c)) return std::nullopt;
      fen = fen * 10 + (c - '0');
    }
  }
  const int64_t amount = yuan * 100 + fen;
  return negative ? -amount : amount;
}

}  // namespace marketsim
