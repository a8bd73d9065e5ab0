/*
 * Checks PixelsOfTwips, which scales each edge of a rectangle in twips to pixels at the given dpi
 * and rounds to the nearest pixel.
 */
#include "pricetool/form1_layout.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(Form1Layout, TwipsBecomePixelsAtTheScreensResolution) {
  const struct {
    TwipsRect twips;
    // A pixel is 1440/dpi twips: 15 at 96 dpi, 12 at 120 dpi, 10 at 144 dpi.
    int dpi;
    PixelRect pixels;
  } cases[] = {
      {form1::kWebBrowser1, 96, {0, 72, 777, 425}},
      {form1::kWebBrowser1, 144, {0, 108, 1166, 638}},  // 11655 * 0.1 rounds up
      {form1::kLabel1, 96, {8, 8, 668, 24}},
      {form1::kCommand2, 120, {850, 10, 111, 31}},
      {{5, 4, 0, 0}, 144, {1, 0, 0, 0}},  // half a pixel rounds up, less rounds down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PixelsOfTwips(c.twips, c.dpi), c.pixels)
        << c.twips.left << "," << c.twips.top << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace ssz
