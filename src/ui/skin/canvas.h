// A small anti-aliased painter for the skin: shapes are signed distance functions in pixel
// units, filled with a solid colour or a gradient and blended over premultiplied pixels.
// Portable, so the skin looks the same everywhere and is drawn crisp at any resolution.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ssz::skin {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;  // straight alpha, 0..1
};
Color Rgb(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);

struct Point {
  float x = 0, y = 0;
};

// Signed distance (pixels) from a point to a shape's outline: negative inside.
using Shape = std::function<float(float x, float y)>;
// The colour at a point.
using Paint = std::function<Color(float x, float y)>;

struct Box {
  float left, top, right, bottom;  // the part of the canvas a shape can touch
};

Shape RoundRect(float left, float top, float right, float bottom, float radius);
Shape Circle(float cx, float cy, float radius);
Shape Capsule(Point a, Point b, float radius);  // a thick line with round ends
Shape Polygon(std::vector<Point> points);       // any simple polygon
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Outline(Shape s, float halfWidth);  // a ring of the shape's outline
Shape Rotated(Shape s, Point centre, float degrees);

Paint Solid(Color c);
Paint Linear(Point p0, Color c0, Point p1, Color c1);
Paint Radial(Point centre, float radius, Color inner, Color outer);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Premultiplied BGRA, top row first (the layout of a 32-bit top-down DIB).
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  uint32_t At(int x, int y) const { return pixels_[y * width_ + x]; }

  void Clear(Color c);
  // Blends the paint over the canvas where the shape covers it (within `bounds`).
  void Fill(const Shape& shape, const Paint& paint, Box bounds);
  void Fill(const Shape& shape, Color c, Box bounds) { Fill(shape, Solid(c), bounds); }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace ssz::skin
