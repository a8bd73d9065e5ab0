/*
 * Ties Win32 windows to SimWindow objects. Creation passes `this` as the creation parameter, and
 * the one static procedure looks the object up with WindowObject and forwards each message to the
 * virtual Handle. The object's handle is set on WM_NCCREATE and cleared on WM_NCDESTROY. The
 * destructor zeroes GWLP_USERDATA, the same slot Proc zeroes, before destroying a window that
 * still exists. Helpers make child controls with a font, read a window's text, and subclass an
 * edit so that Enter posts a command instead.
 */
#include "chatsim/win32/sim_window.h"

#include <commctrl.h>

#include "base/win32/window_object.h"

namespace ssz {

SimWindow::~SimWindow() {
  // The window may already be gone, as WM_NCDESTROY clears window_.
  if (window_ && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

namespace {

void RegisterOnce(const wchar_t* className, WNDPROC proc) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class is registered only on first use, so every window of one class shares a registration.
  if (!GetClassInfoExW(instance, className, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
  }
}

}  // namespace

bool SimWindow::CreateMessageOnly(const wchar_t* className) {
  RegisterOnce(className, Proc);
  // HWND_MESSAGE gives a window that is never shown but still gets messages such as WM_TIMER.
  window_ = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
  return window_ != nullptr;
}

bool SimWindow::CreateTop(const wchar_t* className, TextView title, int x, int y, int width,
                          int height) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterOnce(className, Proc);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame = {0, 0, width, height};
  // Grows the rectangle from the wanted client size to the outer size the frame needs.
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const Text name(title);
  window_ = CreateWindowExW(0, className, reinterpret_cast<const wchar_t*>(name.c_str()), style, x,
                            y, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            instance, this);
  return window_ != nullptr;
}

LRESULT SimWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK SimWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowObject<SimWindow>(window, message, lParam);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // Set here so hwnd() is valid for messages that arrive before CreateWindowExW returns.
  if (message == WM_NCCREATE) self->window_ = window;
  if (message == WM_NCDESTROY) {
    // Handle is not called for WM_NCDESTROY; the object is detached and the default procedure
    // finishes.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

HWND CreateControl(HWND parent, const wchar_t* className, TextView text, DWORD style, int id,
                   HFONT font) {
  const Text name(text);
  HWND control =
      CreateWindowExW(lstrcmpiW(className, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0, className,
                      reinterpret_cast<const wchar_t*>(name.c_str()), WS_CHILD | WS_VISIBLE | style,
                      0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      GetModuleHandleW(nullptr), nullptr);
  // FALSE skips redrawing; the control is still 10 x 10 until it is laid out.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

Text WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One extra slot for the terminator; the length can overstate, so the text is cut to `got`, and
  // "abc" gives 4 slots and size 3.
  Text text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

namespace {

struct EnterTarget {
  HWND notify;
  int commandId;
};

LRESULT CALLBACK EnterProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR data) {
  const auto* target = reinterpret_cast<const EnterTarget*>(data);
  // GetKeyState is negative while the key is down.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && !shift) {
        // Posted, not sent, so the command runs after this key message is done.
        PostMessageW(target->notify, WM_COMMAND, MAKEWPARAM(target->commandId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(edit));
        return 0;
      }
      break;
    case WM_CHAR:
      // The Enter character is swallowed too, so a single-line box neither beeps nor inserts a
      // line.
      if ((wParam == u'\r' || wParam == u'\n') && !shift) return 0;  // no beep, no new line
      break;
    case WM_NCDESTROY:
      // The subclass and its heap EnterTarget end with the edit box.
      RemoveWindowSubclass(edit, EnterProc, id);
      delete target;
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void SendOnEnter(HWND edit, HWND notify, int commandId) {
  SetWindowSubclass(edit, EnterProc, 1,
                    reinterpret_cast<DWORD_PTR>(new EnterTarget{notify, commandId}));
}

}  // namespace ssz
