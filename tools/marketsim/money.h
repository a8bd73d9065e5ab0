// Amounts of money in fen (hundredths of a yuan), as the marketplace's pages write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marketsim {

// "128.00", "-3.50": the yuan with two decimals.
std::string FormatYuan(int64_t fen);

// A signed amount as a seller types it into a price field: an optional "+" or "-", digits,
// and at most two decimals ("-10", "+10", "3.5"). Blanks around it are allowed; anything
// else (letters, a full-width minus, a comma, an empty field) is not a number.
std::optional<int64_t> ParseYuan(std::string_view typed);

}  // namespace marketsim
