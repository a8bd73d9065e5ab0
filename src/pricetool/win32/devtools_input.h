// The seller's mouse and keys as the DevTools protocol's input events (Input.dispatchMouseEvent,
// Input.dispatchKeyEvent), in page pixels.
#pragma once

#include <string>

#include "pricetool/win32/devtools_socket.h"

namespace ssz {

// `type`: "mousePressed", "mouseReleased", "mouseMoved"; `button` the protocol's name.
DevToolsSocket::Json MouseEventParams(const char* type, int x, int y, const char* button,
                                      int clickCount, int modifiers);
DevToolsSocket::Json MouseWheelParams(int x, int y, int deltaY);
// `type`: "rawKeyDown", "keyUp", "char"; `virtualKey` 0 for a character alone.
DevToolsSocket::Json KeyEventParams(const char* type, int virtualKey, const std::string& utf8Text,
                                    int modifiers);

}  // namespace ssz
