// The skin of bgwin, drawn in code: the window's background, the page pictures with the
// menu's icons, the lock picture and the program icon.
#pragma once

#include "ui/skin/canvas.h"

namespace ssz::skin {

// Pixels per twip at `dpi`.
inline float PixelsPerTwip(int dpi) { return dpi / 1440.0f; }

// The window's background (the phone's body, the home button), at the window's size.
Canvas PaintBackground(int widthPx, int heightPx, int dpi);
// The full-size picture of page `page` (0..16); the menu page's carries the 19 icons.
Canvas PaintPage(int page, int dpi);
// The slide-to-unlock knob `lockpic`.
Canvas PaintLockpic(int dpi);
// One menu icon: a rounded tile with its glyph, `size` pixels square.
Canvas PaintMenuIcon(int entry, int size);
// The program icon (window, tray and file), `size` pixels square.
Canvas PaintProgramIcon(int size);

}  // namespace ssz::skin
