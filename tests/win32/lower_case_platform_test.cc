// The lower-casing of the marketplace's texts against the platform's own mapping: every
// character of the basic multilingual plane lowered alike.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/lower_case.h"

namespace ssz {
namespace {

TEST(LowerCasePlatformTest, EveryCharacterIsLoweredAsThePlatformLowersIt) {
  std::string differences;
  int count = 0;
  for (uint32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are halves, not characters
    wchar_t platform = static_cast<wchar_t>(c);
    ASSERT_EQ(CharLowerBuffW(&platform, 1), 1u);
    const char16_t ours = LowerCaseOf(static_cast<char16_t>(c));
    if (static_cast<uint32_t>(platform) != ours) {
      if (++count <= 20) {
        char line[64];
        std::snprintf(line, sizeof line, " U+%04X: platform U+%04X, ours U+%04X;", c,
                      static_cast<unsigned>(platform), static_cast<unsigned>(ours));
        differences += line;
      }
    }
  }
  EXPECT_EQ(count, 0) << differences;
}

}  // namespace
}  // namespace ssz
