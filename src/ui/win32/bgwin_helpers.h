// Small conversions shared by the window's files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/text.h"
#include "base/win32/wide_string.h"

namespace ssz::bgwin {

inline const wchar_t* Wide(TextView text) { return reinterpret_cast<const wchar_t*>(text.data()); }
using ssz::WideString;

// The signed client coordinates of a mouse message.
inline int XOf(LPARAM lparam) { return static_cast<short>(LOWORD(lparam)); }
inline int YOf(LPARAM lparam) { return static_cast<short>(HIWORD(lparam)); }

inline COLORREF Colour(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// Messages the window posts to itself.
inline constexpr UINT kTrayMessage = WM_APP + 1;  // the tray icon's callback
inline constexpr UINT kAutoStartMessage = WM_APP + 2;
inline constexpr UINT kShowPendingMessage = WM_APP + 3;

}  // namespace ssz::bgwin
