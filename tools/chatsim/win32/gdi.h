// The simulator's look: fonts, colours, a back buffer.
#pragma once

#include <windows.h>

#include "base/text.h"
#include "base/win32/gdi_objects.h"

namespace ssz {

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;

// Paints a window's client area through an off-screen bitmap, so redrawing does not
// flicker: draw on dc(), the result is copied to the window when the object goes.
class BufferedPaint {
 public:
  explicit BufferedPaint(HWND window);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;
  HDC dc() const { return memory_; }
  const RECT& client() const { return client_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC windowDc_;
  HDC memory_;
  HBITMAP bitmap_;
  HGDIOBJ oldBitmap_;
  RECT client_{};
};

// A font of the UI's face (a Chinese sans-serif face present on the system), `pixels` high.
// Under Wine, WenQuanYi Zen Hei draws Chinese cleanly from 17 pixels on; smaller sizes lose
// strokes (正 becomes 止): the simulator keeps to 17 pixels and more.
Font UiFont(int pixels, bool bold = false);

void FillRect(HDC dc, const RECT& rect, COLORREF color);
void RoundRect(HDC dc, const RECT& rect, int radius, COLORREF fill, COLORREF border);
// Draws `text` with DrawTextW flags; with DT_CALCRECT it measures into `rect` instead.
int DrawTextIn(HDC dc, TextView text, RECT& rect, UINT flags);

// The palette of the simulator's windows.
namespace palette {
inline constexpr COLORREF kBackground = RGB(0xF3, 0xF6, 0xFA);
inline constexpr COLORREF kHeader = RGB(0x1E, 0x6F, 0xD9);  // AliWangWang blue
inline constexpr COLORREF kHeaderText = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kText = RGB(0x22, 0x22, 0x22);
inline constexpr COLORREF kMuted = RGB(0x80, 0x88, 0x90);
inline constexpr COLORREF kBuyerBubble = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kSellerBubble = RGB(0xD4, 0xE8, 0xFF);
inline constexpr COLORREF kRelayBubble = RGB(0xFF, 0xEB, 0xCC);
inline constexpr COLORREF kBorder = RGB(0xD0, 0xD7, 0xE0);
inline constexpr COLORREF kPhoneBody = RGB(0x20, 0x24, 0x2B);
inline constexpr COLORREF kPhoneScreen = RGB(0xE9, 0xED, 0xF2);
inline constexpr COLORREF kPhoneOut = RGB(0x9E, 0xEA, 0x6A);
inline constexpr COLORREF kAccent = RGB(0xFF, 0x7A, 0x00);  // Taobao orange
}  // namespace palette

}  // namespace ssz
