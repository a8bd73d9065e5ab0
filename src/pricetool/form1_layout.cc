/*
 * Converts twips to pixels at a given dpi, rounding halves away from zero.
 */
#include "pricetool/form1_layout.h"

namespace ssz {

int PixelsOfTwips(int twips, int dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  // kLabel1's 10020 twips at 96 dpi: (961920 + 720) / 1440 = 668 pixels.
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

PixelRect PixelsOfTwips(const TwipsRect& rect, int dpi) {
  return {PixelsOfTwips(rect.left, dpi), PixelsOfTwips(rect.top, dpi),
          PixelsOfTwips(rect.width, dpi), PixelsOfTwips(rect.height, dpi)};
}

}  // namespace ssz
