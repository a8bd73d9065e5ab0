// The 19 menu icons: a gradient tile and a white glyph, designed on a unit square.
#include <cmath>

#include "ui/menu.h"
#include "ui/skin/skin_art.h"

namespace ssz::skin {

namespace {

struct TileColors {
  uint32_t top, bottom;
};

// One entry for each menu entry, in menu order. PaintMenuIcon falls back to entry 0 for an index
// out of range.
constexpr TileColors kTiles[kMenuEntryCount] = {
    {0x9aa7bd, 0x55647e},  // 0 设置向导: gear
    {0xff5a7a, 0xc8163f},  // 1 视频教程: play
    {0x3fd0c0, 0x12907f},  // 2 最小化: down into a bar
    {0xffa53f, 0xef6a12},  // 3 关 闭: power
    {0xff86b8, 0xe3477f},  // 4 致欢迎词: bubble with a heart
    {0x9a8cff, 0x5a46df},  // 5 论坛求助: two bubbles
    {0xffd257, 0xf2a100},  // 6 超时回复: clock
    {0xd2a877, 0x916843},  // 7 来访登记: notebook
    {0x5ccbfa, 0x0b87d6},  // 8 转发QQ: person and arrow
    {0x5fe07a, 0x1ea04a},  // 9 转发飞信: mobile phone
    {0xc98bff, 0x8a3fbf},  // 10 自设短语: pencil
    {0x7eb4e6, 0x3a69a6},  // 11 机器人: robot
    {0xff8f7f, 0xe0392f},  // 12 免费服务: gift
    {0x4a4a52, 0x15151a},  // 13 VIP服务: gold crown on black
    {0x2fe3a3, 0x0a9e78},  // 14 开 始: play, bold
    {0xffab4a, 0xe9541c},  // 15 改 价: price tag
    {0x62a8ff, 0x2c7bdc},  // 16 说 明: open book
    {0xb4bfcc, 0x5e6877},  // 17 关 于: info
    {0x80c3ff, 0x1b7fe0},  // 18 托管服务: cloud
};

// Glyphs on the unit square, scaled to `s` pixels.
struct Unit {
  // The icon's edge in pixels. Every unit coordinate and radius is multiplied by it, so a glyph
  // scales with the icon.
  float s;
  Point P(float x, float y) const { return {x * s, y * s}; }
  float L(float v) const { return v * s; }
  Shape Rect(float l, float t, float r, float b, float radius) const {
    return RoundRect(l * s, t * s, r * s, b * s, radius * s);
  }
  Shape Disc(float x, float y, float r) const { return Circle(x * s, y * s, r * s); }
  Shape Line(float x0, float y0, float x1, float y1, float r) const {
    return Capsule(P(x0, y0), P(x1, y1), r * s);
  }
  Shape Poly(std::initializer_list<Point> unitPoints) const {
    std::vector<Point> v;
    for (Point p : unitPoints) v.push_back(P(p.x, p.y));
    return Polygon(std::move(v));
  }
  // A ring of radius r whose stroke is 2 * half units wide, centred on the circle.
  Shape Ring(float x, float y, float r, float half) const {
    return Outline(Disc(x, y, r), half * s);
  }
};

// Lowering the distance by r grows the shape by r pixels all round, which rounds a polygon's sharp
// corners.
Shape Rounded(Shape s, float r) {
  return [=](float x, float y) { return s(x, y) - r; };
}

// Builds the entry's glyph in pixels from unit-square pieces joined with Union, Subtract and
// Intersect. An entry without a case gets a plain disc.
Shape Glyph(int entry, const Unit& u) {
  const Point c = u.P(0.5f, 0.5f);
  switch (entry) {
    case 0: {  // gear
      // A hub with eight spokes at 45 degree steps, each a thin rect from above the hub down to
      // the centre, turned about the middle. The centre hole is cut last, so it also goes through
      // the spokes.
      Shape gear = u.Disc(0.5f, 0.5f, 0.22f);
      for (int i = 0; i < 8; ++i)
        gear = Union(gear, Rotated(u.Rect(0.455f, 0.17f, 0.545f, 0.5f, 0.02f), c, i * 45.0f));
      return Subtract(gear, u.Disc(0.5f, 0.5f, 0.09f));
    }
    case 1:  // play in a ring
      return Union(u.Ring(0.5f, 0.5f, 0.29f, 0.035f),
                   Rounded(u.Poly({{0.43f, 0.37f}, {0.43f, 0.63f}, {0.65f, 0.5f}}), u.L(0.01f)));
    case 2:  // down into a bar
      return Union(Union(u.Line(0.32f, 0.36f, 0.5f, 0.54f, 0.045f),
                         u.Line(0.5f, 0.54f, 0.68f, 0.36f, 0.045f)),
                   u.Line(0.3f, 0.7f, 0.7f, 0.7f, 0.045f));
    case 3:  // power
      // The triangle from the centre up past the top cuts the gap in the ring where the vertical
      // stroke sits.
      return Union(Subtract(u.Ring(0.5f, 0.53f, 0.23f, 0.045f),
                            u.Poly({{0.5f, 0.53f}, {0.36f, 0.1f}, {0.64f, 0.1f}})),
                   u.Line(0.5f, 0.22f, 0.5f, 0.47f, 0.045f));
    case 4: {  // speech bubble with a heart cut out
      const Shape bubble = Union(u.Rect(0.18f, 0.24f, 0.82f, 0.68f, 0.14f),
                                 u.Poly({{0.3f, 0.6f}, {0.27f, 0.82f}, {0.5f, 0.66f}}));
      const Shape heart = Union(Union(u.Disc(0.435f, 0.42f, 0.075f), u.Disc(0.565f, 0.42f, 0.075f)),
                                u.Poly({{0.365f, 0.45f}, {0.635f, 0.45f}, {0.5f, 0.6f}}));
      return Subtract(bubble, heart);
    }
    case 5: {  // two bubbles, the front one with three dots
      // The back bubble is cut by a rect slightly larger than the front bubble, which leaves a gap
      // between the two.
      const Shape back = Subtract(u.Rect(0.4f, 0.2f, 0.84f, 0.52f, 0.11f),
                                  u.Rect(0.14f, 0.3f, 0.7f, 0.78f, 0.14f));
      Shape front = Union(u.Rect(0.16f, 0.34f, 0.68f, 0.7f, 0.12f),
                          u.Poly({{0.26f, 0.62f}, {0.24f, 0.82f}, {0.42f, 0.68f}}));
      for (float x : {0.3f, 0.42f, 0.54f}) front = Subtract(front, u.Disc(x, 0.52f, 0.035f));
      return Union(back, front);
    }
    case 6:  // clock
      // One hand points straight up and the other right and a little down; a disc covers the point
      // where they join.
      return Union(Union(u.Ring(0.5f, 0.5f, 0.28f, 0.04f), u.Line(0.5f, 0.5f, 0.5f, 0.32f, 0.035f)),
                   Union(u.Line(0.5f, 0.5f, 0.64f, 0.57f, 0.035f), u.Disc(0.5f, 0.5f, 0.05f)));
    case 7: {  // notebook with lines and rings
      Shape book = u.Rect(0.27f, 0.18f, 0.73f, 0.82f, 0.06f);
      for (float y : {0.38f, 0.5f, 0.62f})
        book = Subtract(book, u.Line(0.38f, y, 0.64f, y, 0.025f));
      for (float y : {0.3f, 0.5f, 0.7f}) book = Union(book, u.Line(0.21f, y, 0.33f, y, 0.03f));
      return book;
    }
    case 8: {  // person with a forward arrow
      const Shape head = u.Disc(0.4f, 0.34f, 0.12f);
      // The body is the top of a disc centred low, cut flat at y 0.76 by the rect.
      const Shape body =
          Intersect(u.Disc(0.4f, 0.84f, 0.27f), u.Rect(0.0f, 0.0f, 1.0f, 0.76f, 0.0f));
      const Shape arrow = Union(u.Line(0.62f, 0.56f, 0.84f, 0.56f, 0.035f),
                                Union(u.Line(0.75f, 0.46f, 0.85f, 0.56f, 0.035f),
                                      u.Line(0.75f, 0.66f, 0.85f, 0.56f, 0.035f)));
      return Union(Union(head, body), arrow);
    }
    case 9: {  // mobile phone
      Shape phone = Subtract(u.Rect(0.32f, 0.16f, 0.68f, 0.84f, 0.08f),
                             u.Rect(0.37f, 0.25f, 0.63f, 0.68f, 0.02f));
      phone = Subtract(phone, u.Disc(0.5f, 0.76f, 0.035f));
      return phone;
    }
    case 10: {  // pencil, leaning right
      const Shape pencil =
          Union(u.Rect(0.44f, 0.18f, 0.56f, 0.64f, 0.02f),
                Rounded(u.Poly({{0.44f, 0.67f}, {0.56f, 0.67f}, {0.5f, 0.8f}}), u.L(0.005f)));
      // The pencil is built upright with its tip down, then turned 40 degrees clockwise about the
      // centre; the underline stays level.
      return Union(Rotated(pencil, c, 40.0f), u.Line(0.2f, 0.8f, 0.42f, 0.8f, 0.025f));
    }
    case 11: {  // robot head
      Shape head = u.Rect(0.24f, 0.32f, 0.76f, 0.74f, 0.11f);
      head = Subtract(head, u.Disc(0.39f, 0.5f, 0.06f));
      head = Subtract(head, u.Disc(0.61f, 0.5f, 0.06f));
      head = Subtract(head, u.Line(0.42f, 0.63f, 0.58f, 0.63f, 0.022f));
      const Shape antenna =
          Union(u.Line(0.5f, 0.2f, 0.5f, 0.32f, 0.025f), u.Disc(0.5f, 0.19f, 0.05f));
      const Shape ears = Union(u.Rect(0.17f, 0.44f, 0.23f, 0.62f, 0.02f),
                               u.Rect(0.77f, 0.44f, 0.83f, 0.62f, 0.02f));
      return Union(Union(head, antenna), ears);
    }
    case 12: {  // gift box with a bow
      Shape box =
          Union(u.Rect(0.24f, 0.46f, 0.76f, 0.8f, 0.03f), u.Rect(0.2f, 0.35f, 0.8f, 0.45f, 0.03f));
      // A vertical strip through the box splits it in two like a ribbon. The bow rings are added
      // after the cut, so they stay whole.
      box = Subtract(box, u.Rect(0.47f, 0.3f, 0.53f, 0.85f, 0.0f));
      const Shape bow =
          Union(u.Ring(0.41f, 0.26f, 0.07f, 0.025f), u.Ring(0.59f, 0.26f, 0.07f, 0.025f));
      return Union(box, bow);
    }
    case 13: {  // crown
      Shape crown = Rounded(u.Poly({{0.2f, 0.36f},
                                    {0.36f, 0.54f},
                                    {0.5f, 0.28f},
                                    {0.64f, 0.54f},
                                    {0.8f, 0.36f},
                                    {0.74f, 0.7f},
                                    {0.26f, 0.7f}}),
                            u.L(0.01f));
      crown = Union(crown, u.Rect(0.26f, 0.73f, 0.74f, 0.79f, 0.02f));
      for (Point p : {Point{0.2f, 0.34f}, Point{0.5f, 0.26f}, Point{0.8f, 0.34f}})
        crown = Union(crown, u.Disc(p.x, p.y, 0.045f));
      return crown;
    }
    case 14:  // start: a bold play
      return Rounded(u.Poly({{0.38f, 0.28f}, {0.38f, 0.72f}, {0.74f, 0.5f}}), u.L(0.04f));
    case 15: {  // price tag
      Shape tag =
          Union(u.Rect(0.34f, 0.38f, 0.82f, 0.62f, 0.04f),
                Rounded(u.Poly({{0.35f, 0.38f}, {0.35f, 0.62f}, {0.2f, 0.5f}}), u.L(0.01f)));
      tag = Subtract(tag, u.Disc(0.33f, 0.5f, 0.04f));
      // The tag is built pointing left with a hole near the point, then turned 40 degrees
      // anticlockwise.
      return Rotated(tag, c, -40.0f);
    }
    case 16:  // open book
      return Union(Rounded(u.Poly({{0.18f, 0.28f}, {0.47f, 0.34f}, {0.47f, 0.76f}, {0.18f, 0.7f}}),
                           u.L(0.015f)),
                   Rounded(u.Poly({{0.53f, 0.34f}, {0.82f, 0.28f}, {0.82f, 0.7f}, {0.53f, 0.76f}}),
                           u.L(0.015f)));
    case 17:  // info
      return Union(u.Ring(0.5f, 0.5f, 0.29f, 0.04f),
                   Union(u.Disc(0.5f, 0.37f, 0.045f), u.Line(0.5f, 0.48f, 0.5f, 0.64f, 0.04f)));
    case 18:  // cloud
      return Union(Union(u.Disc(0.37f, 0.56f, 0.14f), u.Disc(0.55f, 0.46f, 0.19f)),
                   Union(u.Disc(0.7f, 0.59f, 0.12f), u.Rect(0.24f, 0.56f, 0.82f, 0.71f, 0.075f)));
  }
  return u.Disc(0.5f, 0.5f, 0.2f);
}

}  // namespace

// Draws in layers from the back: shadow, gradient tile, gloss, rim, glyph shadow and glyph. Each
// Fill blends over the one before, so this order decides what shows on top.
Canvas PaintMenuIcon(int entry, int size) {
  Canvas canvas(size, size);
  const float s = static_cast<float>(size);
  const Unit u{s};
  const Box all{0, 0, s, s};
  const TileColors colors = kTiles[entry >= 0 && entry < kMenuEntryCount ? entry : 0];
  // The tile is inset by at least one pixel so the shadow and rim fit inside the canvas: the inset
  // is 1 pixel at size 32 and about 1.9 at size 64.
  const float inset = std::max(1.0f, s * 0.03f);
  const Shape tile = RoundRect(inset, inset, s - inset, s - inset, s * 0.23f);
  // A soft shadow under the tile.
  const Shape shadowShape =
      RoundRect(inset, inset + s * 0.04f, s - inset, s - inset * 0.2f, s * 0.23f);
  // Dividing the distance spreads the edge ramp over max(1, 0.05 * size) pixels instead of one,
  // which blurs the shadow; at size 64 it fades over 3.2 pixels.
  canvas.Fill([&](float x, float y) { return shadowShape(x, y) / std::max(1.0f, s * 0.05f); },
              Rgb(0x000000, 0.35f), all);
  canvas.Fill(tile, Linear({0, 0}, Rgb(colors.top), {0, s}, Rgb(colors.bottom)), all);
  // Gloss over the upper half.
  canvas.Fill(Intersect(tile, Circle(s * 0.5f, -s * 0.55f, s * 1.0f)),
              Linear({0, 0}, Rgb(0xffffff, 0.28f), {0, s * 0.45f}, Rgb(0xffffff, 0.04f)), all);
  // A half-pixel outline gives a light rim one pixel wide on the tile's edge.
  canvas.Fill(Outline(tile, 0.5f), Rgb(0xffffff, 0.22f), all);

  const Shape glyph = Glyph(entry, u);
  const float drop = std::max(0.6f, s * 0.015f);
  // The shape sampled at y - drop appears drop pixels lower; at size 32, drop is 0.6.
  canvas.Fill([&](float x, float y) { return glyph(x, y - drop); }, Rgb(0x000000, 0.22f), all);
  // Entry 13 gets a gold gradient on its dark tile, and every other glyph is white.
  if (entry == 13) {
    canvas.Fill(glyph, Linear({0, s * 0.25f}, Rgb(0xffe680), {0, s * 0.8f}, Rgb(0xe0a400)), all);
  } else {
    canvas.Fill(glyph, Rgb(0xffffff), all);
  }
  return canvas;
}

// The program's own icon is an orange-red tile with gloss, a white phone and a light bubble over
// it.
Canvas PaintProgramIcon(int size) {
  Canvas canvas(size, size);
  const float s = static_cast<float>(size);
  const Unit u{s};
  const Box all{0, 0, s, s};
  const Shape tile = RoundRect(0, 0, s, s, s * 0.22f);
  canvas.Fill(tile, Linear({0, 0}, Rgb(0xff9a3c), {0, s}, Rgb(0xe2352b)), all);
  canvas.Fill(Intersect(tile, Circle(s * 0.5f, -s * 0.55f, s)),
              Linear({0, 0}, Rgb(0xffffff, 0.3f), {0, s * 0.45f}, Rgb(0xffffff, 0.05f)), all);
  // A phone in the palm, with a chat bubble coming out of it.
  const float line = std::max(0.06f, 1.2f / s);
  const Shape phone = Subtract(u.Rect(0.22f, 0.16f, 0.58f, 0.86f, 0.08f),
                               u.Rect(0.22f + line, 0.26f, 0.58f - line, 0.72f, 0.02f));
  const Shape bubble = Union(u.Rect(0.46f, 0.3f, 0.88f, 0.62f, 0.1f),
                             u.Poly({{0.56f, 0.56f}, {0.5f, 0.74f}, {0.7f, 0.6f}}));
  canvas.Fill(phone, Rgb(0xffffff), all);
  // The outline is drawn in tile red before the bubble. The bubble covers its inner half, which
  // leaves a red edge that separates it from the phone.
  canvas.Fill(Outline(bubble, std::max(0.6f, s * 0.03f)), Rgb(0xe2352b), all);
  canvas.Fill(bubble, Rgb(0xfff3c4), all);
  for (float x : {0.57f, 0.67f, 0.77f}) canvas.Fill(u.Disc(x, 0.46f, 0.035f), Rgb(0xe2352b), all);
  return canvas;
}

}  // namespace ssz::skin
