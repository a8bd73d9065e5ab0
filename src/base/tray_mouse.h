// What a notification-area icon reports: the mouse message of the event, and the one of them
// that brings a hidden window back.
#pragma once

namespace ssz {

// The left button's release on the icon (WM_LBUTTONUP, 0x0202 = 514).
inline constexpr unsigned kTrayLeftButtonUp = 0x0202;

}  // namespace ssz
