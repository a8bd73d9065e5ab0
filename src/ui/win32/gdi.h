// Skin pictures as GDI bitmaps and icons.
#pragma once

#include <windows.h>

#include "base/win32/gdi_objects.h"
#include "ui/skin/canvas.h"

namespace ssz {

// A premultiplied 32-bit top-down DIB section holding the canvas's pixels.
GdiObject<HBITMAP> BitmapOf(const skin::Canvas& canvas);
// An icon (straight alpha) of a square canvas; destroy with DestroyIcon.
HICON IconOf(const skin::Canvas& canvas);

}  // namespace ssz
