#include "pricetool/win32/devtools_input.h"

#include <windows.h>

namespace ssz {
namespace {

// The DOM's key name of the keys that act by their name (editing, focus moves).
const char* KeyName(int virtualKey) {
  switch (virtualKey) {
    case VK_BACK:
      return "Backspace";
    case VK_TAB:
      return "Tab";
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Escape";
    case VK_PRIOR:
      return "PageUp";
    case VK_NEXT:
      return "PageDown";
    case VK_END:
      return "End";
    case VK_HOME:
      return "Home";
    case VK_LEFT:
      return "ArrowLeft";
    case VK_UP:
      return "ArrowUp";
    case VK_RIGHT:
      return "ArrowRight";
    case VK_DOWN:
      return "ArrowDown";
    case VK_DELETE:
      return "Delete";
    default:
      return nullptr;
  }
}

}  // namespace

DevToolsSocket::Json MouseEventParams(const char* type, int x, int y, const char* button,
                                      int clickCount, int modifiers) {
  return {
      {"type", type},          {"x", x}, {"y", y}, {"button", button}, {"clickCount", clickCount},
      {"modifiers", modifiers}};
}

DevToolsSocket::Json MouseWheelParams(int x, int y, int deltaY) {
  return {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", deltaY}};
}

DevToolsSocket::Json KeyEventParams(const char* type, int virtualKey, const std::string& utf8Text,
                                    int modifiers) {
  DevToolsSocket::Json params = {{"type", type}, {"modifiers", modifiers}};
  if (virtualKey) {
    params["windowsVirtualKeyCode"] = virtualKey;
    params["nativeVirtualKeyCode"] = virtualKey;
    if (const char* name = KeyName(virtualKey)) {
      params["key"] = name;
      params["code"] = name;
    }
  }
  if (!utf8Text.empty()) {
    params["text"] = utf8Text;
    params["unmodifiedText"] = utf8Text;
  }
  return params;
}

}  // namespace ssz
