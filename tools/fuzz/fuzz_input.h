// Turns a fuzzer's bytes into the texts a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace ssz::fuzz {

// The bytes as UTF-16 code units (pairs of bytes, little end first): every unit, lone
// surrogates included, can reach the code under test.
inline Text Units(const uint8_t* data, size_t size) {
  Text out;
  out.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) out += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  return out;
}

// Splits `text` at its first U+0000: two independent texts from one input.
inline std::pair<TextView, TextView> SplitAtNul(TextView text) {
  const size_t nul = text.find(u'\0');
  if (nul == TextView::npos) return {text, {}};
  return {text.substr(0, nul), text.substr(nul + 1)};
}

}  // namespace ssz::fuzz
