#include <gtest/gtest.h>

#include <set>

#include "ui/bgwin_layout.h"
#include "ui/menu.h"
#include "ui/skin/canvas.h"
#include "ui/skin/skin_art.h"

namespace ssz::skin {
namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }

TEST(Canvas, ShapesCoverInsideNotOutsideAndBlendTheirEdge) {
  Canvas c(20, 20);
  c.Fill(Circle(10.5f, 10.5f, 5), Rgb(0xff0000), Box{0, 0, 20, 20});
  EXPECT_EQ(c.At(10, 10), 0xffff0000u);  // inside: opaque red (premultiplied BGRA)
  EXPECT_EQ(c.At(14, 10), 0xffff0000u);
  EXPECT_EQ(c.At(1, 1), 0u);  // outside: untouched
  // The outline runs through the centre of pixel 15: half covered.
  EXPECT_NEAR(static_cast<int>(Alpha(c.At(15, 10))), 128, 2);
  EXPECT_EQ(c.At(17, 10), 0u);
  // Colour channels never exceed alpha in premultiplied pixels.
  for (uint32_t p : c.pixels()) EXPECT_LE((p >> 16) & 0xff, Alpha(p));
}

TEST(Canvas, GradientRunsFromItsFirstToItsLastColour) {
  Canvas c(10, 100);
  c.Fill([](float, float) { return -1.0f; }, Linear({0, 0}, Rgb(0x000000), {0, 100}, Rgb(0x0000ff)),
         Box{0, 0, 10, 100});
  EXPECT_LT(c.At(5, 0) & 0xff, 5u);
  EXPECT_GT(c.At(5, 99) & 0xff, 250u);
  EXPECT_LT(c.At(5, 40) & 0xff, c.At(5, 60) & 0xff);
}

TEST(Skin, EveryMenuIconHasItsOwnGlyph) {
  std::set<std::vector<uint32_t>> seen;
  for (int i = 0; i < kMenuEntryCount; ++i) {
    const Canvas icon = PaintMenuIcon(i, 40);
    int white = 0;
    for (uint32_t p : icon.pixels()) white += (p & 0xffffff) == 0xffffff ? 1 : 0;
    if (i != 13) {
      EXPECT_GT(white, 40) << i;  // a visible white glyph (the crown is gold)
    }
    EXPECT_TRUE(seen.insert(icon.pixels()).second) << "icon " << i << " repeats another";
  }
}

TEST(Skin, PicturesFollowTheResolution) {
  for (int dpi : {96, 144}) {
    const Canvas page = PaintPage(kMenuPage, dpi);
    EXPECT_EQ(page.width(), TwipsToPixels(kPageWidth, dpi));
    EXPECT_EQ(page.height(), TwipsToPixels(kPageHeight, dpi));
    const Canvas lock = PaintLockpic(dpi);
    EXPECT_EQ(lock.width(), TwipsToPixels(kLockpicWidth, dpi));
    // The window's corners are cut by its region; the body inside is opaque.
    const Canvas body = PaintBackground(TwipsToPixels(3855, dpi), TwipsToPixels(7530, dpi), dpi);
    EXPECT_EQ(Alpha(body.At(body.width() / 2, body.height() / 2)), 255u);
  }
}

}  // namespace
}  // namespace ssz::skin
