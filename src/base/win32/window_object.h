// The object behind a window of one of our classes: handed over as the creation parameter
// and kept in the window's user data from WM_NCCREATE on, so that a window procedure can
// pass each message to it.
#pragma once

#include <windows.h>

namespace ssz {

// The window's object (of type T, as created); null for messages before WM_NCCREATE.
template <typename T>
T* WindowObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    return object;
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace ssz
