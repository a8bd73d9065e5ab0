// Move-only owners of GDI objects, icons and device contexts.
#pragma once

#include <windows.h>

#include "base/win32/unique_resource.h"

namespace ssz {

// Owns a GDI object (bitmap, font, brush, pen, region) and deletes it.
template <class T>
struct GdiObjectTraits {
  using Handle = T;
  static constexpr Handle kNone = nullptr;
  static bool Held(Handle h) { return h != nullptr; }
  static void Free(Handle h) { DeleteObject(h); }
};
template <class T>
using GdiObject = UniqueResource<GdiObjectTraits<T>>;

// Owns an icon made by the program (not one loaded from a resource) and destroys it.
struct OwnedIconTraits {
  using Handle = HICON;
  static constexpr Handle kNone = nullptr;
  static bool Held(Handle h) { return h != nullptr; }
  static void Free(Handle h) { DestroyIcon(h); }
};
using OwnedIcon = UniqueResource<OwnedIconTraits>;

// A window's device context (the screen's for no window), released at the end.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The screen's resolution in dots per inch (96 when it cannot be read).
inline int ScreenDpi() {
  const WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
  return dpi > 0 ? dpi : 96;
}

// A memory device context compatible with `dc`.
class MemoryDc {
 public:
  explicit MemoryDc(HDC dc) : dc_(CreateCompatibleDC(dc)) {}
  ~MemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a DC for the lifetime of this guard.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace ssz
