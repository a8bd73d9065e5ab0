// The page's picture as last sent by the browser: a screencast frame (base64 JPEG or PNG)
// decoded with the platform's imaging component into a bitmap that paints can copy. It may be
// decoded on one thread (COM initialised there) and drawn on another.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <wincodec.h>

#include <string>

#include "base/win32/gdi_objects.h"
#include "base/win32/scoped.h"

namespace ssz {

class PagePicture {
 public:
  PagePicture() = default;
  PagePicture(const PagePicture&) = delete;
  PagePicture& operator=(const PagePicture&) = delete;

  // Replaces the picture by the decoded frame; false (the old picture kept) when it does not
  // decode. COM must be initialised on this thread.
  bool Decode(const std::string& base64);
  // Copies the picture to `dc` at its top left; what it does not cover is left alone.
  void Draw(HDC dc, int x, int y) const;
  bool Empty() const { return !bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour of one pixel (0x00RRGGBB); for checking what was decoded.
  COLORREF Pixel(int x, int y) const;

 private:
  GdiObject<HBITMAP> bitmap_;
  void* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace ssz
