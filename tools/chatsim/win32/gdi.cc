/*
 * Wraps the GDI drawing the simulator needs. BufferedPaint opens the paint with BeginPaint, gives
 * out a memory DC holding a bitmap the size of the client area, and on destruction copies that
 * bitmap to the window before calling EndPaint, so it belongs inside WM_PAINT handling. UiFont
 * asks for the first face in a fixed list that the system has, searching only once per process.
 * FillRect, RoundRect and DrawTextIn wrap the GDI calls of the same names.
 */
#include "chatsim/win32/gdi.h"

namespace ssz {

BufferedPaint::BufferedPaint(HWND window) : window_(window) {
  windowDc_ = BeginPaint(window, &paint_);
  GetClientRect(window, &client_);
  memory_ = CreateCompatibleDC(windowDc_);
  // Each side is at least 1 pixel, so an empty client area (0 x 0) still gets a bitmap to draw on.
  bitmap_ = CreateCompatibleBitmap(windowDc_, client_.right > 0 ? client_.right : 1,
                                   client_.bottom > 0 ? client_.bottom : 1);
  // The old bitmap is kept so the destructor can put it back before deleting ours.
  oldBitmap_ = SelectObject(memory_, bitmap_);
  SetBkMode(memory_, TRANSPARENT);
}

BufferedPaint::~BufferedPaint() {
  // Order matters: copy to the window, restore the old bitmap, delete the bitmap and DC, then end
  // the paint.
  BitBlt(windowDc_, 0, 0, client_.right, client_.bottom, memory_, 0, 0, SRCCOPY);
  SelectObject(memory_, oldBitmap_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  EndPaint(window_, &paint_);
}

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration at the first match, since one is enough.
  return 0;
}

bool HasFace(const wchar_t* face) {
  HDC dc = GetDC(nullptr);
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// The first face of the list that the system has: Windows' own Chinese faces first, then
// the ones a Linux desktop under Wine offers. Each has Latin letters and digits as well
// (GDI under Wine does not borrow missing glyphs from another face).
const wchar_t* UiFace() {
  // The static runs the font search once, on the first call.
  static const wchar_t* face = [] {
    for (const wchar_t* candidate :
         {L"Microsoft YaHei", L"微软雅黑", L"SimHei", L"黑体", L"Noto Sans CJK SC",
          L"WenQuanYi Micro Hei", L"WenQuanYi Zen Hei", L"SimSun", L"宋体"}) {
      if (HasFace(candidate)) return candidate;
    }
    return L"MS Shell Dlg";
  }();
  return face;
}

}  // namespace

Font UiFont(int pixels, bool bold) {
  // A negative height asks for the character height in pixels, so UiFont(17) passes -17.
  return Font(CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, UiFace()));
}

void FillRect(HDC dc, const RECT& rect, COLORREF color) {
  const Brush brush(CreateSolidBrush(color));
  ::FillRect(dc, &rect, brush.get());
}

void RoundRect(HDC dc, const RECT& rect, int radius, COLORREF fill, COLORREF border) {
  const Brush brush(CreateSolidBrush(fill));
  const Pen pen(CreatePen(PS_SOLID, 1, border));
  Selected b(dc, brush.get());
  Selected p(dc, pen.get());
  ::RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, radius, radius);
}

int DrawTextIn(HDC dc, TextView text, RECT& rect, UINT flags) {
  // DT_NOPREFIX makes an '&' in chat text draw as itself instead of underlining the next letter.
  return DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                   &rect, flags | DT_NOPREFIX);
}

}  // namespace ssz
