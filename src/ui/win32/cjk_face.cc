#include "ui/win32/cjk_face.h"

#include <windows.h>

#include <cwchar>

#include "base/win32/gdi_objects.h"

namespace ssz {

namespace {

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool Installed(HDC dc, const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = GB2312_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

const wchar_t* FirstInstalledFace() {
  // Faces drawn from outlines at every size. 宋体's small sizes are bitmaps made for dialog
  // boxes, and WenQuanYi Zen Hei, which stands for it under Wine, draws 9 pt at 96 dpi from a
  // 12-pixel bitmap of its own, whatever quality is asked for.
  static constexpr const wchar_t* kOrder[] = {L"微软雅黑", L"Microsoft YaHei", L"Noto Sans CJK SC",
                                              L"Droid Sans Fallback"};
  const WindowDc screen(nullptr);
  if (!screen.get()) return L"宋体";
  for (const wchar_t* face : kOrder)
    if (Installed(screen.get(), face)) return face;
  return L"宋体";
}

}  // namespace

const wchar_t* ReadableCjkFace() {
  static const wchar_t* const face = FirstInstalledFace();
  return face;
}

}  // namespace ssz
