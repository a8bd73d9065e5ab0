#include "ui/win32/bgwin_window.h"

#include <shellapi.h>
// After windows.h, which it needs (WIN32_LEAN_AND_MEAN leaves it out).
#include <mmsystem.h>
// mmsystem.h names a function PlaySound too; ours is the window's own operation.
#undef PlaySound

#include <cstdlib>

#include "base/reentry_guard.h"
#include "ui/mci_commands.h"
#include "ui/menu.h"
#include "ui/skin/skin_art.h"

namespace ssz {

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;  // the tray icon's callback
constexpr UINT kAutoStartMessage = WM_APP + 2;
constexpr UINT kTrayId = 1;
constexpr UINT_PTR kTimerIds[] = {0, 1, 2, 3, 4, 5};
constexpr UINT kTimerIntervals[] = {0, 10, 10, 1000, 500, 30000};
constexpr wchar_t kLeftClassName[] = L"SszBgwinLeft";

const wchar_t* Wide(TextView text) { return reinterpret_cast<const wchar_t*>(text.data()); }
std::wstring WideString(TextView text) { return std::wstring(text.begin(), text.end()); }

// The signed client coordinates of a mouse message.
int XOf(LPARAM lparam) { return static_cast<short>(LOWORD(lparam)); }
int YOf(LPARAM lparam) { return static_cast<short>(HIWORD(lparam)); }

COLORREF Colour(uint32_t rgb) { return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

void DrawTextAt(HDC dc, TextView text, RECT r, UINT format) {
  DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
}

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
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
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

bool BgwinWindow::Create() {
  HDC screen = GetDC(nullptr);
  dpi_ = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi_ <= 0) dpi_ = 96;
  widthPx_ = Px(kBgwinRect.width);
  heightPx_ = Px(kBgwinRect.height);

  icon_ = IconOf(skin::PaintProgramIcon(GetSystemMetrics(SM_CXICON)));
  smallIcon_ = IconOf(skin::PaintProgramIcon(GetSystemMetrics(SM_CXSMICON)));

  WNDCLASSEXW main{};
  main.cbSize = sizeof(main);
  main.lpfnWndProc = MainProc;
  main.hInstance = instance_;
  main.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  main.hIcon = icon_;
  main.hIconSm = smallIcon_;
  main.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  main.lpszClassName = kClassName;
  RegisterClassExW(&main);
  WNDCLASSEXW page = main;
  page.lpfnWndProc = PageProc;
  page.hIcon = page.hIconSm = nullptr;
  page.hbrBackground = nullptr;
  page.lpszClassName = kPageClassName;
  // Pages keep their DC: the running animation draws 20 times a second, and a cache DC is
  // reset (font and all) each time it is handed out.
  page.style = CS_OWNDC;
  RegisterClassExW(&page);
  WNDCLASSEXW left = page;
  left.lpfnWndProc = LeftProc;
  left.style = 0;
  left.lpszClassName = kLeftClassName;
  RegisterClassExW(&left);

  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  BuildSkin();

  // No taskbar button (a tool window), always on top, layered for the fades.
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED, kClassName, kCaption,
                          WS_POPUP | WS_CLIPCHILDREN, Px(kBgwinRect.left), Px(kBgwinRect.top),
                          widthPx_, heightPx_, nullptr, nullptr, instance_, this);
  if (!hwnd_) return false;
  for (int p = 0; p < kPageCount; ++p) {
    pages_[p] = CreateWindowExW(
        0, kPageClassName, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, Px(kPageParkLeft),
        Px(kPageTop), Px(kPageWidth), Px(kPageHeight), hwnd_, nullptr, instance_, this);
    if (pages_[p]) SetWindowLongPtrW(pages_[p], GWLP_ID, p + 100);
  }
  left_ = CreateWindowExW(0, kLeftClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                          Px(kMainwinleftRect.width), Px(kMainwinleftRect.height), hwnd_, nullptr,
                          instance_, this);
  // mainwinleft lies in front of the pages, so a page sliding out disappears under it.
  if (left_) SetWindowPos(left_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShapeWindow(kCornerEllipseWidth, kCornerEllipseHeight);
  return true;
}

void BgwinWindow::BuildSkin() {
  background_ = BitmapOf(skin::PaintBackground(widthPx_, heightPx_, dpi_));
  for (int p = 0; p < kPageCount; ++p) {
    // The wizard pages and the phrase book page share one picture.
    const bool shared = (p >= kWizardFirstPage && p <= kWizardLastPage) || p == kPhrasePage;
    if (shared && p != kWizardFirstPage && pictures_[kWizardFirstPage]) continue;
    pictures_[p] = BitmapOf(skin::PaintPage(p, dpi_));
  }
  const skin::Canvas lock = skin::PaintLockpic(dpi_);
  lockpicWidthPx_ = lock.width();
  lockpicHeightPx_ = lock.height();
  lockpic_ = BitmapOf(lock);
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
  if (region && !SetWindowRgn(hwnd_, region, TRUE)) DeleteObject(region);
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
      InvalidatePageRect(kLockPage, kClockHoursRect);
      InvalidatePageRect(kLockPage, kClockColonRect);
      InvalidatePageRect(kLockPage, kClockMinutesRect);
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
    SetTimer(hwnd_, kTimerIds[id], kTimerIntervals[id], nullptr);
  } else {
    KillTimer(hwnd_, kTimerIds[id]);
  }
}

void BgwinWindow::SetAlpha(int alpha) {
  if (!hwnd_) return;
  // Kept a tool window and topmost: only the layered bit is added.
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  if (!(style & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

bool BgwinWindow::AddTrayIcon() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd_;
  data.uID = kTrayId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = smallIcon_;
  wcscpy_s(data.szTip, L"随身掌柜 (版本 V4.4)");
  const bool added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (added) trayAdded_ = true;
  return added;
}

void BgwinWindow::RemoveTrayIcon() {
  // Under Wine without a tray this takes about two seconds; only call it when there is one.
  if (!trayAdded_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd_;
  data.uID = kTrayId;
  Shell_NotifyIconW(NIM_DELETE, &data);
  trayAdded_ = false;
}

void BgwinWindow::HideWindow() { ShowWindow(hwnd_, SW_HIDE); }

void BgwinWindow::RestoreWindow() {
  ShowWindow(hwnd_, SW_RESTORE);
  SetForegroundWindow(hwnd_);
}

void BgwinWindow::EndProcess() { ExitProcess(0); }

void BgwinWindow::PlaySound(TextView path) {
  for (const Text& command : SoundCommands(path))
    mciSendStringA(ToAnsi(command).c_str(), nullptr, 0, nullptr);
}

bool BgwinWindow::StartProgram(TextView commandLine, WindowShow show) {
  std::wstring line = WideString(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show == WindowShow::kMinimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

void BgwinWindow::ShowMessage(TextView text) {
  const std::wstring message = WideString(text);
  MessageBoxW(hwnd_, message.c_str(), kCaption, MB_OK);
}

void BgwinWindow::OpenInProgramFolderHidden(TextView fileName) {
  const std::wstring file = programFolder_ + L"\\" + WideString(fileName);
  ShellExecuteW(hwnd_, L"open", file.c_str(), nullptr, nullptr, SW_HIDE);
}

void BgwinWindow::PostAutoStart() { PostMessageW(hwnd_, kAutoStartMessage, 0, 0); }

HFONT BgwinWindow::Font(const LabelFont& font) {
  const int key =
      (static_cast<int>(font.face) << 16) | (font.bold ? 1 << 15 : 0) | font.tenthsOfPoint;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const int height = -MulDiv(font.tenthsOfPoint, dpi_, 720);
  HFONT created =
      CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                  GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                  DEFAULT_PITCH, font.face == FontFace::kHei ? L"黑体" : L"宋体");
  return fonts_.emplace(key, GdiObject<HFONT>(created)).first->second.get();
}

LRESULT CALLBACK BgwinWindow::MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<BgwinWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !self->hwnd_) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->OnMain(message, wparam, lparam);
}

LRESULT CALLBACK BgwinWindow::PageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<BgwinWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const int page = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID)) - 100;
  if (!self || page < 0 || page >= kPageCount) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->OnPage(page, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK BgwinWindow::LeftProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<BgwinWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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
      SendMessageW(hwnd_, WM_SYSCOMMAND, 0xF012, 0);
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

HDC BgwinWindow::PictureDc(HBITMAP picture) {
  if (pictureInDc_ != picture) {
    SelectObject(pictureDc_.get(), picture);
    pictureInDc_ = picture;
  }
  return pictureDc_.get();
}

void BgwinWindow::PaintMain(HDC dc) {
  if (!background_) return;
  BitBlt(dc, 0, 0, widthPx_, heightPx_, PictureDc(background_.get()), 0, 0, SRCCOPY);
}

void BgwinWindow::DrawPagePart(int page, HDC dc, const RECT& part) {
  // Drawn off screen, then copied: no flicker while it slides. Only the part asked for is
  // drawn (the clock's digits, the running animation's line).
  if (!backBuffer_) {
    backBuffer_ = GdiObject<HBITMAP>(CreateCompatibleBitmap(dc, Px(kPageWidth), Px(kPageHeight)));
    SelectObject(backBufferDc_.get(), backBuffer_.get());
  }
  if (!backBuffer_) return;
  HDC buffer = backBufferDc_.get();
  SelectClipRgn(buffer, nullptr);
  IntersectClipRect(buffer, part.left, part.top, part.right, part.bottom);
  PaintPage(page, buffer);
  BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, buffer, part.left,
         part.top, SRCCOPY);
}

void BgwinWindow::DrawPageRectNow(int page, const TwipRect& r) {
  RECT px{};
  HWND window = ShownPageArea(page, r, px);
  if (!window) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  DrawPagePart(page, dc, px);
  ReleaseDC(window, dc);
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
  switch (id) {
    case 1:
      model_->OnFadeInTick();
      break;
    case 2:
      model_->OnFadeOutTick();
      break;
    case 3:
      model_->OnClockTick();
      break;
    case 4:
      model_->OnAnimationTick();
      break;
    case 5: {
      ReentryGuard guard(dismisserBusy_);
      if (guard.entered() && dismisserTick_) dismisserTick_();
      break;
    }
  }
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
  const PageLabel* label = LabelAt(page, x, y);
  if (!label) return;
  switch (label->role) {
    case LabelRole::kWizardNext:
      model_->OnHover(FlashLabel::kGonext, label->index);
      break;
    case LabelRole::kWizardBack:
      model_->OnHover(FlashLabel::kGonback, label->index);
      break;
    case LabelRole::kStop:
    case LabelRole::kMinimize:
    case LabelRole::kJiaocheng:
      model_->OnHover(FlashLabel::kJiaocheng, label->index);
      break;
    default:
      break;
  }
}

void BgwinWindow::PageClick(int page, int x, int y) {
  if (!model_) return;
  if (page == kMenuPage) {
    model_->OnMenuClick(MenuEntryAt(x, y));
    return;
  }
  const PageLabel* label = LabelAt(page, x, y);
  if (!label) return;
  switch (label->role) {
    case LabelRole::kWizardNext:
      model_->OnWizardNext(label->index);
      break;
    case LabelRole::kWizardBack:
      model_->OnWizardBack(label->index);
      break;
    case LabelRole::kStop:
      model_->OnStopClick();
      break;
    case LabelRole::kMinimize:
      model_->OnMinimizeClick();
      break;
    case LabelRole::kTestSend:
      model_->StartForwarding();
      break;
    case LabelRole::kLanguage:
      model_->OnLanguageClick(label->index);
      break;
    default:
      break;
  }
}

void BgwinWindow::PaintPage(int page, HDC dc) {
  const int shared = ((page >= kWizardFirstPage && page <= kWizardLastPage) || page == kPhrasePage)
                         ? kWizardFirstPage
                         : page;
  // Only what lies in the part being repainted is drawn: the animation repaints one line
  // 20 times a second, and text drawn outside the clip still costs its layout.
  RECT clip{};
  if (GetClipBox(dc, &clip) == NULLREGION) return;
  if (pictures_[shared]) {
    BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
           PictureDc(pictures_[shared].get()), clip.left, clip.top, SRCCOPY);
  }
  SetBkMode(dc, TRANSPARENT);
  for (const PageLabel& label : PageLabels()) {
    if (label.page != page) continue;
    RECT bounds = PxRect(LabelBounds(label));
    InflateRect(&bounds, Px(120), Px(120));  // glyphs may reach past their box
    if (RectVisible(dc, &bounds)) PaintLabel(dc, label);
  }
  if (page == kLockPage) PaintLockPage(dc);
  if (page == kMenuPage) PaintMenuCaptions(dc);
  if (page == kRunningPage) PaintRunningPage(dc);
}

void BgwinWindow::PaintLabel(HDC dc, const PageLabel& label) {
  uint32_t colour = label.colour;
  if (model_) {
    bool flashing = false;
    switch (label.role) {
      case LabelRole::kWizardNext:
        flashing = model_->IsFlashing(FlashLabel::kGonext, label.index);
        break;
      case LabelRole::kWizardBack:
        flashing = model_->IsFlashing(FlashLabel::kGonback, label.index);
        break;
      case LabelRole::kStop:
      case LabelRole::kMinimize:
      case LabelRole::kJiaocheng:
        flashing = model_->IsFlashing(FlashLabel::kJiaocheng, label.index);
        break;
      default:
        break;
    }
    if (flashing) colour = kBlack;
  }
  Selected font(dc, Font(label.font));
  SetTextColor(dc, Colour(colour));
  TwipRect bounds = LabelBounds(label);
  if (label.role == LabelRole::kLanguage) {
    // An option button: its circle, then its caption.
    const bool selected = model_ && model_->live().language == label.index;
    const int d = Px(165), cx = Px(bounds.left + 30),
              cy = Px(bounds.top + bounds.height / 2) - d / 2;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, Colour(kWhite)));
    Selected usePen(dc, pen.get());
    Selected brush(dc, GetStockObject(selected ? WHITE_BRUSH : NULL_BRUSH));
    Ellipse(dc, cx, cy, cx + d, cy + d);
    bounds.left += 240;
    bounds.width -= 240;
  }
  UINT format =
      label.rect.width > 0 && label.rect.height > 300 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  if (label.align == LabelAlign::kCentre) format |= DT_CENTER;
  if (label.align == LabelAlign::kRight) format |= DT_RIGHT;
  DrawTextAt(dc, label.text, PxRect(bounds), format);
}

void BgwinWindow::PaintLockPage(HDC dc) {
  if (!model_) return;
  const LabelFont digits{FontFace::kHei, 360, true}, colon{FontFace::kHei, 420, true};
  auto shadowed = [&](TextView text, const TwipRect& r, UINT align) {
    RECT px = PxRect(r);
    OffsetRect(&px, 0, 1);
    SetTextColor(dc, RGB(20, 10, 50));
    DrawTextAt(dc, text, px, align | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    OffsetRect(&px, 0, -1);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextAt(dc, text, px, align | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  };
  {
    Selected font(dc, Font(digits));
    shadowed(model_->hours(), kClockHoursRect, DT_RIGHT);
    shadowed(model_->minutes(), kClockMinutesRect, DT_LEFT);
  }
  if (model_->colonVisible()) {
    Selected font(dc, Font(colon));
    shadowed(u":", kClockColonRect, DT_CENTER);
  }
  if (lockpic_) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, Px(model_->lockpicLeft()), Px(kLockpicTop), lockpicWidthPx_, lockpicHeightPx_,
               PictureDc(lockpic_.get()), 0, 0, lockpicWidthPx_, lockpicHeightPx_, blend);
  }
}

void BgwinWindow::PaintMenuCaptions(HDC dc) {
  Selected font(dc, Font(LabelFont{FontFace::kSong, 75, true}));
  for (const MenuEntry& e : MenuEntries()) {
    const bool flashing = model_ && model_->IsFlashing(FlashLabel::kMenuCaption, e.index);
    SetTextColor(dc, flashing ? RGB(0, 0, 0) : RGB(255, 255, 255));
    DrawTextAt(dc, e.caption, PxRect(MenuCaptionRect(e)),
               DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOCLIP);
  }
}

void BgwinWindow::PaintRunningPage(HDC dc) {
  // The animation repaints its line 20 times a second: leave the log, which can hold
  // hundreds of word-wrapped lines, alone unless its own area is being repainted.
  const RECT statusRect = PxRect(kLabelmsgRect);
  if (status_ && RectVisible(dc, &statusRect)) {
    Selected font(dc, Font(LabelFont{FontFace::kSong, 90, false}));
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextAt(dc, status_->text(), statusRect, DT_WORDBREAK | DT_EDITCONTROL);
  }
  if (model_) {
    Selected font(dc, Font(LabelFont{FontFace::kHei, 105, true}));
    SetTextColor(dc, RGB(255, 255, 255));
    const KeepMove& k = model_->keepmove();
    DrawTextAt(dc, k.text, PxRect(kKeepmoveRect),
               DT_SINGLELINE | DT_VCENTER | (k.alignRight ? DT_RIGHT : DT_LEFT));
  }
}

}  // namespace ssz
