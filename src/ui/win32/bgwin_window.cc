#include "ui/win32/bgwin_window.h"

#include "base/reentry_guard.h"
#include "base/win32/system_error.h"
#include "base/win32/window_object.h"
#include "ui/menu.h"
#include "ui/skin/skin_art.h"
#include "ui/win32/bgwin_helpers.h"

namespace ssz {

using namespace bgwin;

namespace {

constexpr wchar_t kLeftClassName[] = L"SszBgwinLeft";
// The system's move command by the caption (SC_MOVE | HTCAPTION, 0xF012): the window follows
// the pointer until the button is released.
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;

}  // namespace

BgwinWindow::BgwinWindow(HINSTANCE instance, std::wstring programFolder)
    : instance_(instance), programFolder_(std::move(programFolder)) {}

BgwinWindow::~BgwinWindow() {
  // The window goes first: its class and its messages refer to this object and the icons.
  if (hwnd_ && IsWindow(hwnd_)) {
    RemoveTrayIcon();
    DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
  for (const wchar_t* name : {kClassName, kPageClassName, kLeftClassName})
    UnregisterClassW(name, instance_);
}

void BgwinWindow::Attach(BgwinModel& model, const StatusLog& status,
                         std::function<void()> dismisserTick) {
  model_ = &model;
  status_ = &status;
  dismisserTick_ = std::move(dismisserTick);
}

RECT BgwinWindow::PxRect(const TwipRect& r) const {
  return RECT{Px(r.left), Px(r.top), Px(r.left + r.width), Px(r.top + r.height)};
}

bool BgwinWindow::Create(int dpi) {
  dpi_ = dpi > 0 ? dpi : ScreenDpi();
  widthPx_ = Px(kBgwinRect.width);
  heightPx_ = Px(kBgwinRect.height);

  icon_ = OwnedIcon(IconOf(skin::PaintProgramIcon(GetSystemMetrics(SM_CXICON))));
  smallIcon_ = OwnedIcon(IconOf(skin::PaintProgramIcon(GetSystemMetrics(SM_CXSMICON))));

  WNDCLASSEXW main{};
  main.cbSize = sizeof(main);
  main.lpfnWndProc = MainProc;
  main.hInstance = instance_;
  main.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  main.hIcon = icon_.get();
  main.hIconSm = smallIcon_.get();
  main.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  main.lpszClassName = kClassName;
  // A class registered already (a second window in one process) is no fault.
  auto registerClass = [](const WNDCLASSEXW& wc) {
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      LogLastError("window:class", "RegisterClassExW");
  };
  registerClass(main);
  WNDCLASSEXW page = main;
  page.lpfnWndProc = PageProc;
  page.hIcon = page.hIconSm = nullptr;
  page.hbrBackground = nullptr;
  page.lpszClassName = kPageClassName;
  // Pages keep their DC: the running animation draws 20 times a second, and a cache DC is
  // reset (font and all) each time it is handed out.
  page.style = CS_OWNDC;
  registerClass(page);
  WNDCLASSEXW left = page;
  left.lpfnWndProc = LeftProc;
  left.style = 0;
  left.lpszClassName = kLeftClassName;
  registerClass(left);

  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  BuildSkin();

  // No taskbar button (a tool window), always on top, layered for the fades.
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED, kClassName, kCaption,
                          WS_POPUP | WS_CLIPCHILDREN, Px(kBgwinRect.left), Px(kBgwinRect.top),
                          widthPx_, heightPx_, nullptr, nullptr, instance_, this);
  if (!hwnd_) {
    LogLastError("window:create", "CreateWindowExW of the main window");
    return false;
  }
  for (int p = 0; p < kPageCount; ++p) {
    pages_[p] = CreateWindowExW(
        0, kPageClassName, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, Px(kPageParkLeft),
        Px(kPageTop), Px(kPageWidth), Px(kPageHeight), hwnd_, nullptr, instance_, this);
    if (pages_[p])
      SetWindowLongPtrW(pages_[p], GWLP_ID, p + 100);
    else
      LogLastError("window:create", "CreateWindowExW of a page");
  }
  left_ = CreateWindowExW(0, kLeftClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                          Px(kMainwinleftRect.width), Px(kMainwinleftRect.height), hwnd_, nullptr,
                          instance_, this);
  // mainwinleft lies in front of the pages, so a page sliding out disappears under it.
  if (left_) SetWindowPos(left_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CreateControls();
  ShapeWindow(kCornerEllipseWidth, kCornerEllipseHeight);
  return true;
}

void BgwinWindow::Show() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

int BgwinWindow::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void BgwinWindow::ShapeWindow(int ellipseWidth, int ellipseHeight) {
  RECT r{};
  if (!GetWindowRect(hwnd_, &r)) return;
  // The region belongs to the system once set; each activation replaces it.
  HRGN region =
      CreateRoundRectRgn(0, 0, r.right - r.left, r.bottom - r.top, ellipseWidth, ellipseHeight);
  if (!region) {
    LogLastError("window:shape", "CreateRoundRectRgn");
  } else if (!SetWindowRgn(hwnd_, region, TRUE)) {
    LogLastError("window:shape", "SetWindowRgn");
    DeleteObject(region);
  }
}

void BgwinWindow::SyncPages() {
  if (!model_) return;
  HDWP batch = BeginDeferWindowPos(2);
  for (int p = 0; p < kPageCount; ++p) {
    const PageFrame& f = model_->pages().frame(p);
    PageFrame& shown = placed_[p];
    if (!pages_[p] ||
        (f.visible == shown.visible && f.left == shown.left && f.width == shown.width))
      continue;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (f.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (batch) {
      batch = DeferWindowPos(batch, pages_[p], nullptr, Px(f.left), Px(kPageTop), Px(f.width),
                             Px(kPageHeight), flags);
    } else {
      SetWindowPos(pages_[p], nullptr, Px(f.left), Px(kPageTop), Px(f.width), Px(kPageHeight),
                   flags);
    }
    shown = f;
  }
  if (batch) EndDeferWindowPos(batch);
}

HWND BgwinWindow::ShownPageArea(int page, const TwipRect& r, RECT& px) const {
  HWND window = pages_[page];
  if (!window || !IsWindowVisible(window)) return nullptr;
  px = PxRect(r);
  InflateRect(&px, 2, 2);  // rounding of twips to pixels
  return window;
}

void BgwinWindow::InvalidatePageRect(int page, const TwipRect& r) {
  RECT px{};
  if (HWND window = ShownPageArea(page, r, px)) InvalidateRect(window, &px, FALSE);
}

void BgwinWindow::Changed(BgwinArea area) {
  switch (area) {
    case BgwinArea::kPages:
      SyncPages();
      break;
    case BgwinArea::kListkey:
      break;  // an invisible zone: nothing to draw
    case BgwinArea::kClock:
      // The 36 pt digits paint beyond their labels' boxes: the whole band they can reach is
      // redrawn, or a changed digit would leave part of the old one beside it.
      if (HWND lock = pages_[kLockPage]; lock && IsWindowVisible(lock)) {
        const RECT area = ClockArea();
        InvalidateRect(lock, &area, FALSE);
      }
      break;
    case BgwinArea::kLockpic:
      InvalidatePageRect(kLockPage,
                         TwipRect{0, kLockpicTop - 60, kPageWidth, kLockpicHeight + 120});
      break;
    case BgwinArea::kAnimation:
      // 20 frames a second: drawn at once, sparing each frame the round of an invalidated
      // region, a paint message and BeginPaint/EndPaint.
      DrawPageRectNow(kRunningPage, kKeepmoveRect);
      break;
    case BgwinArea::kStatus:
      InvalidatePageRect(kRunningPage, kLabelmsgRect);
      break;
    case BgwinArea::kEditors:
      SyncControls();
      break;
    case BgwinArea::kCaptions:
      for (HWND page : pages_)
        if (page && IsWindowVisible(page)) InvalidateRect(page, nullptr, FALSE);
      break;
  }
}

void BgwinWindow::EnableTimer(BgwinTimer timer, bool on) {
  const int id = static_cast<int>(timer);
  if (!hwnd_) return;
  if (on) {
    if (!SetTimer(hwnd_, id, TimerIntervalMs(timer), nullptr))
      LogLastError("window:timer", "SetTimer " + std::to_string(id));
  } else {
    KillTimer(hwnd_, id);
  }
}

void BgwinWindow::SetAlpha(int alpha) {
  if (!hwnd_) return;
  // Kept a tool window and topmost: only the layered bit is added.
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  if (!(style & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style | WS_EX_LAYERED);
  // Without it the window stays opaque; the fades still count to their ends.
  if (!SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(alpha), LWA_ALPHA))
    LogLastError("window:alpha", "SetLayeredWindowAttributes");
}

LRESULT CALLBACK BgwinWindow::MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = WindowObject<BgwinWindow>(hwnd, message, lparam);
  if (!self || !self->hwnd_) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->OnMain(message, wparam, lparam);
}

LRESULT CALLBACK BgwinWindow::PageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = WindowObject<BgwinWindow>(hwnd, message, lparam);
  const int page = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID)) - 100;
  if (!self || page < 0 || page >= kPageCount) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->OnPage(page, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK BgwinWindow::LeftProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = WindowObject<BgwinWindow>(hwnd, message, lparam);
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // a press on it is a press on the skin: it drags the window
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (self && self->background_) {
        RECT r{};
        GetClientRect(hwnd, &r);
        BitBlt(dc, 0, 0, r.right, r.bottom, self->PictureDc(self->background_.get()), 0, 0,
               SRCCOPY);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT BgwinWindow::OnMain(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    trayAdded_ = false;  // the old shell's icons are gone
    if (model_) model_->OnTaskbarCreated();
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      PaintMain(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        ShapeWindow(kCornerEllipseWidth, kCornerEllipseHeight);
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      break;
    case WM_TIMER:
      if (!model_) return 0;
      OnTimer(wparam);
      // The move loop dispatches timers; a wait inside a handler pumps messages and may
      // have taken the release that ends the move. Now that the wait is over, hand it back.
      if (moveReleaseTaken_) {
        moveReleaseTaken_ = false;
        PostMessageW(hwnd_, WM_LBUTTONUP, 0, 0);
      }
      return 0;
    case kTrayMessage:
      if (model_) model_->OnTrayMouse(static_cast<unsigned>(LOWORD(lparam)));
      return 0;
    case kAutoStartMessage:
      if (model_) model_->OnAutoStart();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const int x = Tw(XOf(lparam)), y = Tw(YOf(lparam));
      if (message == WM_LBUTTONDOWN && model_ && model_->listkeyVisible() &&
          kListkeyRect.Contains(x, y)) {
        pressedListkey_ = true;
        return 0;
      }
      // A press on the skin moves the window with the pointer until the button is released.
      // The system's move loop hands other presses back to this window; when a release went
      // missing and the seller clicks to end the move, that click must not start a second
      // move nested in the first, or the window would keep following the pointer.
      ReentryGuard moving(moving_);
      if (!moving.entered()) return 0;
      ReleaseCapture();
      SendMessageW(hwnd_, WM_SYSCOMMAND, kMoveByCaption, 0);
      moveReleaseTaken_ = false;  // the move is over, however it ended
      return 0;
    }
    case WM_LBUTTONUP: {
      // During a move the loop keeps every release for itself: this one was taken from it.
      if (moving_) {
        moveReleaseTaken_ = true;
        return 0;
      }
      const int x = Tw(XOf(lparam)), y = Tw(YOf(lparam));
      const bool click = pressedListkey_ && kListkeyRect.Contains(x, y);
      pressedListkey_ = false;
      if (click && model_) model_->OnListkeyClick();
      return 0;
    }
    case WM_CLOSE:
      // The unload is cancelled: the close sequence fades the window out and ends.
      if (model_) model_->CloseSequence();
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT BgwinWindow::OnPage(int page, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DrawPagePart(page, dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (OnControlCommand(wparam, lparam)) return 0;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (HBRUSH brush =
              ControlColours(page, reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_MOUSEMOVE:
      PageMouseMove(page, Tw(XOf(lparam)), Tw(YOf(lparam)));
      return 0;
    case WM_LBUTTONDOWN:
      pressedPage_ = page;
      pressedX_ = Tw(XOf(lparam));
      pressedY_ = Tw(YOf(lparam));
      return 0;
    case WM_LBUTTONUP: {
      const int x = Tw(XOf(lparam)), y = Tw(YOf(lparam));
      if (pressedPage_ != page) return 0;
      pressedPage_ = -1;
      // A click is a press and a release on the same control.
      if (page == kMenuPage && MenuEntryAt(x, y) != MenuEntryAt(pressedX_, pressedY_)) return 0;
      if (page != kMenuPage && LabelAt(page, x, y) != LabelAt(page, pressedX_, pressedY_)) return 0;
      PageClick(page, x, y);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void BgwinWindow::OnTimer(WPARAM id) {
  if (id == static_cast<WPARAM>(BgwinTimer::kDismisser)) {
    ReentryGuard guard(dismisserBusy_);
    if (guard.entered() && dismisserTick_) dismisserTick_();
    return;
  }
  if (id > 0 && id < static_cast<WPARAM>(kBgwinTimerCount))
    model_->OnTimer(static_cast<BgwinTimer>(id));
}

void BgwinWindow::PageMouseMove(int page, int x, int y) {
  if (!model_) return;
  if (page == kLockPage) {
    const TwipRect lockpic{model_->lockpicLeft(), kLockpicTop, kLockpicWidth, kLockpicHeight};
    if (lockpic.Contains(x, y)) model_->OnLockpicMove(x);
    return;
  }
  if (page == kMenuPage) {
    const int entry = MenuEntryAt(x, y);
    if (entry >= 0) model_->OnHover(FlashLabel::kMenuCaption, entry);
    return;
  }
  if (const PageLabel* label = LabelAt(page, x, y)) model_->OnLabelHover(*label);
}

void BgwinWindow::PageClick(int page, int x, int y) {
  if (!model_) return;
  if (page == kMenuPage) {
    model_->OnMenuClick(MenuEntryAt(x, y));
    return;
  }
  if (const PageLabel* label = LabelAt(page, x, y)) model_->OnLabelClick(*label);
}

}  // namespace ssz
