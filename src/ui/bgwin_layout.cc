/*
 * Converts between twips and pixels at 1440 twips per inch, multiplying in 64 bits and rounding
 * with RoundedQuotient.
 */
#include "ui/bgwin_layout.h"

namespace ssz {

namespace {
int RoundedQuotient(long long numerator, long long denominator) {
  const long long half = denominator / 2;
  return static_cast<int>(numerator >= 0 ? (numerator + half) / denominator
                                         : -((-numerator + half) / denominator));
}
}  // namespace

int TwipsToPixels(int twips, int dpi) { return RoundedQuotient(1LL * twips * dpi, 1440); }
int PixelsToTwips(int pixels, int dpi) {
  // A dpi of zero or less is taken as 96, so the division never fails.
  return RoundedQuotient(1440LL * pixels, dpi > 0 ? dpi : 96);
}

}  // namespace ssz
