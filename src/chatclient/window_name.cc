/*
 * Formats a window handle as hexadecimal: at least eight digits, zero-padded.
 */
#include "chatclient/window_name.h"

#include <cstdio>

namespace ssz {

std::string WindowName(WindowHandle window) {
  char text[40];
  std::snprintf(text, sizeof text, "window 0x%08llX", static_cast<unsigned long long>(window));
  return text;
}

}  // namespace ssz
