/*
 * Turns a skin canvas's 32-bit pixels into GDI objects. BitmapOf copies the pixels unchanged into
 * a top-down DIB section. IconOf first turns premultiplied colour into straight alpha, then pairs
 * a colour DIB with an all-zero mask for CreateIconIndirect.
 */
#include "ui/win32/gdi.h"

#include <cstring>
#include <vector>

namespace ssz {

namespace {
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so canvas row 0 is the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}
}  // namespace

GdiObject<HBITMAP> BitmapOf(const skin::Canvas& canvas) {
  BITMAPINFO info = TopDownInfo(canvas.width(), canvas.height());
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits)
    std::memcpy(bits, canvas.pixels().data(), canvas.pixels().size() * sizeof(uint32_t));
  return GdiObject<HBITMAP>(bitmap);
}

HICON IconOf(const skin::Canvas& canvas) {
  std::vector<uint32_t> straight(canvas.pixels());
  for (uint32_t& p : straight) {
    const uint32_t a = p >> 24;
    // Zero alpha would divide by zero, and 255 leaves every channel as it is.
    if (a == 0 || a == 255) continue;
    // Rounded division: a=128, v=64 gives (16320+64)/128 = 128; min caps channels above alpha.
    auto un = [&](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
    p = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
  }
  BITMAPINFO info = TopDownInfo(canvas.width(), canvas.height());
  void* bits = nullptr;
  GdiObject<HBITMAP> colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!colour || !bits) return nullptr;
  std::memcpy(bits, straight.data(), straight.size() * sizeof(uint32_t));
  // An all-zero mask: the colour bitmap's alpha decides.
  const std::vector<uint8_t> zeros(
      static_cast<size_t>((canvas.width() + 15) / 16) * 2 * canvas.height(), 0);
  // Mask rows are padded to 16 bits: a 20-pixel row takes (20+15)/16*2 = 4 bytes.
  GdiObject<HBITMAP> mask(CreateBitmap(canvas.width(), canvas.height(), 1, 1, zeros.data()));
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = colour.get();
  icon.hbmMask = mask.get();
  // The icon gets its own copies of both bitmaps.
  return CreateIconIndirect(&icon);
}

}  // namespace ssz
