/*
 * Builds shapes as closures that return signed distances in pixels, and paints as closures that
 * return colours, then rasterises them into a premultiplied 32-bit pixel buffer. The combinators
 * wrap one closure in another, so a shape is evaluated afresh at every pixel centre. Fill turns
 * the distance at a pixel centre into coverage and blends the paint over the pixel with
 * source-over.
 */
#include "ui/skin/canvas.h"

#include <algorithm>
#include <cmath>

namespace ssz::skin {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

// Splits 0xRRGGBB into 0..1 channels: 0xff8000 gives 1, 128/255 and 0.
Color Rgb(uint32_t rgb, float alpha) {
  return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
               alpha};
}

Color Mix(Color a, Color b, float t) {
  t = Clamp01(t);
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t};
}

// The radius is capped at half the smaller side, so a 10 by 4 rect with radius 5 uses 2 and
// becomes a capsule. Distances are measured from the box shrunk by that radius.
Shape RoundRect(float left, float top, float right, float bottom, float radius) {
  const float cx = (left + right) / 2, cy = (top + bottom) / 2;
  const float hw = (right - left) / 2, hh = (bottom - top) / 2;
  radius = std::min({radius, hw, hh});
  return [=](float x, float y) {
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
  };
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return Length(x - cx, y - cy) - radius; };
}

Shape Capsule(Point a, Point b, float radius) {
  return [=](float x, float y) {
    const float pax = x - a.x, pay = y - a.y, bax = b.x - a.x, bay = b.y - a.y;
    const float len2 = bax * bax + bay * bay;
    // h is the point's projection onto the segment, clamped to its ends; a segment whose ends are
    // equal makes a circle.
    const float h = len2 > 0 ? Clamp01((pax * bax + pay * bay) / len2) : 0;
    return Length(pax - bax * h, pay - bay * h) - radius;
  };
}

Shape Polygon(std::vector<Point> v) {
  return [v = std::move(v)](float x, float y) {
    // Distance to the nearest edge, negative inside (winding by crossings).
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      const float wx = x - v[i].x, wy = y - v[i].y;
      const float len2 = ex * ex + ey * ey;
      const float h = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
      d = std::min(d, Length(wx - ex * h, wy - ey * h));
      // Even-odd crossing test on a ray to the right. ey is divided by only when the edge
      // straddles y, so it is never zero there.
      if ((v[i].y > y) != (v[j].y > y) && x < ex * (y - v[i].y) / ey + v[i].x) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
  // Negating b turns its inside into outside, so max keeps what lies in a and outside b.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape Outline(Shape s, float halfWidth) {
  return [=](float x, float y) { return std::fabs(s(x, y)) - halfWidth; };
}
Shape Rotated(Shape s, Point c, float degrees) {
  // The sample point is turned by minus the angle, so the shape itself turns by the angle. With y
  // pointing down, positive degrees turn clockwise on screen.
  const float rad = -degrees * 3.14159265f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  return [=](float x, float y) {
    const float dx = x - c.x, dy = y - c.y;
    return s(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
  };
}

Paint Solid(Color c) {
  return [=](float, float) { return c; };
}

Paint Linear(Point p0, Color c0, Point p1, Color c1) {
  const float dx = p1.x - p0.x, dy = p1.y - p0.y, len2 = dx * dx + dy * dy;
  return [=](float x, float y) {
    // t is the point's projection along p0 to p1 as a fraction. Mix clamps it, so the colour holds
    // steady beyond both ends.
    const float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
    return Mix(c0, c1, t);
  };
}

Paint Radial(Point centre, float radius, Color inner, Color outer) {
  return [=](float x, float y) {
    return Mix(inner, outer, radius > 0 ? Length(x - centre.x, y - centre.y) / radius : 1);
  };
}

// Sizes below 1 become 1, and every pixel starts at 0, fully transparent.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

namespace {
uint32_t Pack(float r, float g, float b, float a) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  // Alpha goes in the top byte, then red, green and blue, so little-endian memory holds B, G, R,
  // A.
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}
}  // namespace

void Canvas::Clear(Color c) {
  std::fill(pixels_.begin(), pixels_.end(), Pack(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
}

void Canvas::Fill(const Shape& shape, const Paint& paint, Box b) {
  // The box is widened by a pixel each way for the anti-aliased edge, then clamped to the canvas.
  const int x0 = std::max(0, static_cast<int>(std::floor(b.left)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(b.top)) - 1);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(b.right)) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(b.bottom)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Coverage ramps over one pixel across the outline: a distance of 0 gives half, -0.5 or less
      // gives full, and 0.5 or more gives none.
      const float coverage = Clamp01(0.5f - shape(px, py));
      if (coverage <= 0) continue;
      const Color c = paint(px, py);
      const float a = Clamp01(c.a * coverage);
      uint32_t& dst = pixels_[static_cast<size_t>(y) * width_ + x];
      const float da = (dst >> 24) / 255.0f, dr = ((dst >> 16) & 0xff) / 255.0f,
                  dg = ((dst >> 8) & 0xff) / 255.0f, db = (dst & 0xff) / 255.0f;
      // Source-over with premultiplied output: the straight source colour times a, plus the
      // destination times 1 - a.
      dst = Pack(c.r * a + dr * (1 - a), c.g * a + dg * (1 - a), c.b * a + db * (1 - a),
                 a + da * (1 - a));
    }
  }
}

}  // namespace ssz::skin
