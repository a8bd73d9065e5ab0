#include "pricetool/win32/devtools_page_view.h"

#include <windowsx.h>

#include <string>

namespace ssz {
namespace {

// The protocol's modifier bits: Alt 1, Ctrl 2, Meta 4, Shift 8.
int Modifiers() {
  int bits = 0;
  if (GetKeyState(VK_MENU) < 0) bits |= 1;
  if (GetKeyState(VK_CONTROL) < 0) bits |= 2;
  if (GetKeyState(VK_SHIFT) < 0) bits |= 8;
  return bits;
}

std::string Utf8(const wchar_t* units, int count) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, units, count, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, units, count, text.data(), n, nullptr, nullptr);
  return text;
}

}  // namespace

void DevToolsPageView::OnVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // A hidden or minimised window needs no pictures: the browser stops drawing them.
  if (visible) {
    browser_.StartScreencast(area_, kFrameMessage);
  } else {
    browser_.StopScreencast();
  }
}

void DevToolsPageView::ShowFrame() {
  // Decoded already, off this thread: the window only copies it.
  auto frame = browser_.TakeFrame();
  if (!frame) return;
  picture_ = std::move(frame);
  ++framesShown_;
  InvalidateRect(area_, nullptr, FALSE);
}

void DevToolsPageView::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(area_, &ps);
  RECT client;
  GetClientRect(area_, &client);
  const int width = picture_ ? picture_->Width() : 0;
  const int height = picture_ ? picture_->Height() : 0;
  if (picture_) picture_->Draw(dc, 0, 0);
  // What the picture does not cover (none yet, or a smaller frame) is white, as a blank page.
  RECT right = {width, 0, client.right, client.bottom};
  RECT below = {0, height, width, client.bottom};
  FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EndPaint(area_, &ps);
}

void DevToolsPageView::Mouse(const char* type, LPARAM lParam, const char* button, int clickCount) {
  browser_.MouseEvent(type, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), button, clickCount,
                      Modifiers());
}

void DevToolsPageView::Char(wchar_t unit) {
  if (IS_HIGH_SURROGATE(unit)) {
    highSurrogate_ = unit;
    return;
  }
  std::string text;
  if (IS_LOW_SURROGATE(unit) && highSurrogate_) {
    const wchar_t pair[] = {highSurrogate_, unit};
    text = Utf8(pair, 2);
  } else if (unit == L'\r') {
    text = "\r";  // Enter submits a form through its character
  } else if (unit >= 0x20 && unit != 0x7f) {
    text = Utf8(&unit, 1);
  }
  highSurrogate_ = 0;
  // Other control characters (Backspace, Tab, Ctrl+letters) act through their key events.
  if (!text.empty()) browser_.KeyEvent("char", 0, text, Modifiers());
}

LRESULT DevToolsPageView::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                                    bool& handled) {
  handled = true;
  switch (message) {
    case kFrameMessage:
      ShowFrame();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      SetFocus(area_);
      SetCapture(area_);
      const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
      pressedButton_ = left ? "left" : "right";
      const bool twice = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
      Mouse("mousePressed", lParam, pressedButton_, twice ? 2 : 1);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      ReleaseCapture();
      Mouse("mouseReleased", lParam, message == WM_LBUTTONUP ? "left" : "right", 1);
      pressedButton_ = "none";
      return 0;
    case WM_MOUSEMOVE:
      Mouse("mouseMoved", lParam, pressedButton_, 0);
      return 0;
    case WM_MOUSEWHEEL: {
      POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(area_, &at);
      // One notch (120) away from the user scrolls up by about three lines.
      browser_.MouseWheel(at.x, at.y, -GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      browser_.KeyEvent("rawKeyDown", static_cast<int>(wParam), "", Modifiers());
      handled = message == WM_KEYDOWN;  // Alt+F4 and the system menu keep working
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      browser_.KeyEvent("keyUp", static_cast<int>(wParam), "", Modifiers());
      handled = message == WM_KEYUP;
      return 0;
    case WM_CHAR:
      Char(static_cast<wchar_t>(wParam));
      return 0;
    default:
      handled = false;
      return 0;
  }
}

}  // namespace ssz
