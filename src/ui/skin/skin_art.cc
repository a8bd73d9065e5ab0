// The phone's body and the page pictures.
#include "ui/skin/skin_art.h"

#include <cmath>

#include "ui/bgwin_layout.h"
#include "ui/menu.h"

namespace ssz::skin {

namespace {

struct Wallpaper {
  uint32_t from, to;  // diagonal gradient
  uint32_t glow;      // colour of the soft light spots
};

// Blends a whole icon canvas onto `dst` at (x, y).
void Blit(Canvas& dst, const Canvas& src, int x, int y) {
  const Shape whole = [](float, float) { return -1.0f; };
  const Paint paint = [&](float px, float py) {
    const int sx = static_cast<int>(px) - x, sy = static_cast<int>(py) - y;
    if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) return Color{0, 0, 0, 0};
    const uint32_t p = src.At(sx, sy);
    const float a = (p >> 24) / 255.0f;
    if (a <= 0) return Color{0, 0, 0, 0};
    return Color{((p >> 16) & 0xff) / 255.0f / a, ((p >> 8) & 0xff) / 255.0f / a,
                 (p & 0xff) / 255.0f / a, a};
  };
  dst.Fill(whole, paint,
           Box{static_cast<float>(x) + 1, static_cast<float>(y) + 1,
               static_cast<float>(x + src.width()) - 1, static_cast<float>(y + src.height()) - 1});
}

void PaintWallpaper(Canvas& c, const Wallpaper& w) {
  const float width = static_cast<float>(c.width()), height = static_cast<float>(c.height());
  const Box all{0, 0, width, height};
  const Shape everywhere = [](float, float) { return -1.0f; };
  c.Fill(everywhere, Linear({0, 0}, Rgb(w.from), {width * 0.6f, height}, Rgb(w.to)), all);
  // Soft light spots, fixed so the picture is the same at every start.
  struct Spot {
    float x, y, r, a;
  };
  for (const Spot s : {Spot{0.15f, 0.18f, 0.55f, 0.22f}, Spot{0.9f, 0.55f, 0.5f, 0.16f},
                       Spot{0.35f, 0.92f, 0.45f, 0.14f}}) {
    c.Fill(everywhere,
           Radial({s.x * width, s.y * height}, s.r * width, Rgb(w.glow, s.a), Rgb(w.glow, 0.0f)),
           all);
  }
}

}  // namespace

Canvas PaintBackground(int widthPx, int heightPx, int dpi) {
  Canvas c(widthPx, heightPx);
  c.Clear(Rgb(0x000000));
  const float k = PixelsPerTwip(dpi);
  const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx);
  const Box all{0, 0, w, h};
  // The window's region rounds the corners with a 68 x 70 pixel ellipse.
  const float radius = kCornerEllipseWidth / 2.0f;
  const Shape body = RoundRect(0, 0, w, h, radius);
  c.Fill(body, Linear({0, 0}, Rgb(0x4a4f59), {w * 0.3f, h}, Rgb(0x16181c)), all);
  // Brushed rim: a light edge, then a dark groove.
  c.Fill(Outline(RoundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, radius - 1.5f), 0.9f),
         Linear({0, 0}, Rgb(0xd9dee6, 0.7f), {0, h}, Rgb(0x8a909a, 0.4f)), all);
  c.Fill(Outline(RoundRect(4.5f, 4.5f, w - 4.5f, h - 4.5f, radius - 4.5f), 1.0f),
         Rgb(0x000000, 0.45f), all);
  // Glass sheen across the upper body.
  c.Fill(Intersect(body, Polygon({{0, 0}, {w, 0}, {w, h * 0.16f}, {0, h * 0.36f}})),
         Rgb(0xffffff, 0.05f), all);

  // Speaker slot and front camera above the screen.
  const float speakerY = 520 * k;
  c.Fill(Capsule({w / 2 - 330 * k, speakerY}, {w / 2 + 330 * k, speakerY}, 45 * k), Rgb(0x08090b),
         all);
  c.Fill(Outline(Capsule({w / 2 - 330 * k, speakerY}, {w / 2 + 330 * k, speakerY}, 45 * k), 0.6f),
         Rgb(0x6b717c, 0.6f), all);
  c.Fill(Circle(w / 2 - 600 * k, speakerY, 70 * k), Rgb(0x0b0d12), all);
  c.Fill(Circle(w / 2 - 600 * k, speakerY, 34 * k),
         Radial({w / 2 - 612 * k, speakerY - 12 * k}, 34 * k, Rgb(0x3d5a8a), Rgb(0x101522)), all);

  // The screen's black glass around the pages.
  const float sl = (kPageParkLeft - 60) * k, st = (kPageTop - 60) * k;
  const float sr = (kPageParkLeft + kPageWidth + 60) * k, sb = (kPageTop + kPageHeight + 60) * k;
  c.Fill(RoundRect(sl, st, sr, sb, 6 * k * 15), Rgb(0x050607), all);
  c.Fill(Outline(RoundRect(sl, st, sr, sb, 6 * k * 15), 0.6f), Rgb(0x5b616b, 0.5f), all);

  // The home button under the screen, where the home hot spot lies.
  const float hx = (kListkeyRect.left + kListkeyRect.width / 2.0f) * k;
  const float hy = (kListkeyRect.top + kListkeyRect.height / 2.0f) * k;
  const float hr = 270 * k;
  c.Fill(Circle(hx, hy + 0.8f, hr), Rgb(0x000000, 0.6f), all);
  c.Fill(Circle(hx, hy, hr), Linear({hx, hy - hr}, Rgb(0x2a2e35), {hx, hy + hr}, Rgb(0x121418)),
         all);
  c.Fill(Outline(Circle(hx, hy, hr - 0.8f), 0.7f),
         Linear({hx, hy - hr}, Rgb(0x9aa1ad, 0.9f), {hx, hy + hr}, Rgb(0x3a3f47, 0.6f)), all);
  const float g = 95 * k;
  c.Fill(Outline(RoundRect(hx - g, hy - g, hx + g, hy + g, g * 0.35f), std::max(0.7f, 11 * k)),
         Rgb(0xc9ced6, 0.85f), all);
  return c;
}

Canvas PaintLockpic(int dpi) {
  const float k = PixelsPerTwip(dpi);
  const int w = static_cast<int>(std::lround(kLockpicWidth * k));
  const int h = static_cast<int>(std::lround(kLockpicHeight * k));
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Box all{0, 0, fw, fh};
  const Shape knob = RoundRect(1, 1, fw - 1, fh - 1, fh * 0.32f);
  c.Fill([&](float x, float y) { return knob(x, y - 1.2f) / 2.0f; }, Rgb(0x000000, 0.35f), all);
  c.Fill(knob, Linear({0, 0}, Rgb(0xffffff), {0, fh}, Rgb(0xd7dce4)), all);
  c.Fill(Outline(knob, 0.5f), Rgb(0xffffff, 0.8f), all);
  // Two chevrons pointing the way to unlock.
  const float r = std::max(0.9f, fh * 0.055f);
  for (float dx : {-0.09f, 0.09f}) {
    const float cx = fw * (0.5f + dx);
    const Shape chevron =
        Union(Capsule({cx - fh * 0.1f, fh * 0.3f}, {cx + fh * 0.1f, fh * 0.5f}, r),
              Capsule({cx + fh * 0.1f, fh * 0.5f}, {cx - fh * 0.1f, fh * 0.7f}, r));
    c.Fill(chevron, Linear({0, 0}, Rgb(0x6a5cff), {fw, 0}, Rgb(0x2f80ed)), all);
  }
  return c;
}

Canvas PaintPage(int page, int dpi) {
  const float k = PixelsPerTwip(dpi);
  const int w = static_cast<int>(std::lround(kPageWidth * k));
  const int h = static_cast<int>(std::lround(kPageHeight * k));
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Box all{0, 0, fw, fh};
  const Shape everywhere = [](float, float) { return -1.0f; };

  switch (page) {
    case kLockPage: {
      PaintWallpaper(c, {0x1b2a6b, 0x6a2c8f, 0xb68cff});
      // The slide track under the lock picture.
      const float top = (kLockpicTop - 45) * k, bottom = (kLockpicTop + kLockpicHeight + 45) * k;
      const Shape track = RoundRect(150 * k, top, fw - 150 * k, bottom, (bottom - top) / 2);
      c.Fill(track, Rgb(0x000000, 0.25f), all);
      c.Fill(Outline(track, 0.6f), Rgb(0xffffff, 0.35f), all);
      break;
    }
    case kMenuPage: {
      PaintWallpaper(c, {0x0f3b5f, 0x1d6f7a, 0x7fe3ff});
      // The dock behind the bottom row.
      const Shape dock = RoundRect(60 * k, 3990 * k, fw - 60 * k, fh - 30 * k, 180 * k);
      c.Fill(dock, Rgb(0xffffff, 0.16f), all);
      c.Fill(Outline(dock, 0.6f), Rgb(0xffffff, 0.25f), all);
      for (const MenuEntry& e : MenuEntries()) {
        const int size = static_cast<int>(std::lround(e.zone.width * k));
        const int x = static_cast<int>(std::lround(e.zone.left * k));
        const int y = static_cast<int>(std::lround(e.zone.top * k));
        Blit(c, PaintMenuIcon(e.index, size), x, y);
      }
      break;
    }
    case kWizardSplashPage: {
      PaintWallpaper(c, {0xff8a3c, 0xd9252f, 0xffe0a0});
      const int size = static_cast<int>(std::lround(1200 * k));
      Blit(c, PaintProgramIcon(size), (w - size) / 2, static_cast<int>(std::lround(1300 * k)));
      break;
    }
    case kRunningPage: {
      // Dark grey, with a panel for the activity log and two buttons.
      c.Fill(everywhere, Linear({0, 0}, Rgb(0x2e3338), {0, fh}, Rgb(0x1b1e22)), all);
      const Shape panel = RoundRect(150 * k, 270 * k, fw - 150 * k, 3660 * k, 120 * k);
      c.Fill(panel, Rgb(0x000000, 0.3f), all);
      c.Fill(Outline(panel, 0.6f), Rgb(0xffffff, 0.12f), all);
      c.Fill(RoundRect(120 * k, 3690 * k, fw - 120 * k, 4020 * k, 90 * k), Rgb(0xffffff, 0.07f),
             all);
      const Shape stop = RoundRect(660 * k, 4520 * k, 1620 * k, 4850 * k, 160 * k);
      const Shape hide = RoundRect(1650 * k, 4520 * k, 2430 * k, 4850 * k, 160 * k);
      c.Fill(stop, Linear({0, 4520 * k}, Rgb(0xff6b5e), {0, 4850 * k}, Rgb(0xd63a2f)), all);
      c.Fill(hide, Linear({0, 4520 * k}, Rgb(0x6c7580), {0, 4850 * k}, Rgb(0x47505a)), all);
      break;
    }
    case kVideoPage:
      PaintWallpaper(c, {0x2b2d33, 0x51232f, 0xff5a7a});
      break;
    case kFreeServicePage:
      PaintWallpaper(c, {0x134e5e, 0x3f8f63, 0x9cf0a8});
      break;
    case kVipServicePage:
      PaintWallpaper(c, {0x141e30, 0x2c3e5c, 0xffd257});
      break;
    case kHostingPage:  // black text on a light picture
      PaintWallpaper(c, {0xeaf2fd, 0xc9daf2, 0xffffff});
      break;
    case kDescriptionPage:
      PaintWallpaper(c, {0x2f5870, 0x16222a, 0x6fd3ff});
      break;
    case kAboutPage: {
      PaintWallpaper(c, {0x0b1a4a, 0x1c8ec0, 0x9fe8ff});
      const int size = static_cast<int>(std::lround(900 * k));
      Blit(c, PaintProgramIcon(size), (w - size) / 2, static_cast<int>(std::lround(2100 * k)));
      break;
    }
    default: {
      // The wizard pages and the phrase book page share one picture: mid grey, so that the
      // black titles, the light grey hints and the white links all read on it, a lighter
      // strip behind the titles and a dark band at the foot for the back and next labels.
      c.Fill(everywhere, Linear({0, 0}, Rgb(0x8f97a1), {0, fh}, Rgb(0x6f7782)), all);
      c.Fill(RoundRect(0, 0, fw, 700 * k, 0),
             Linear({0, 0}, Rgb(0xffffff, 0.35f), {0, 700 * k}, Rgb(0xffffff, 0.0f)), all);
      c.Fill(RoundRect(0, 4440 * k, fw, fh, 0),
             Linear({0, 4440 * k}, Rgb(0x3d4b5e), {0, fh}, Rgb(0x25303d)), all);
      break;
    }
  }
  return c;
}

}  // namespace ssz::skin
