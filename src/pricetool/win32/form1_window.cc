/*
 * Builds Form1 and drives the order cycle from its message loop. Timer1's first tick restarts the
 * cycle, and each step is posted to the CycleThread; its return comes back as kStepDoneMessage
 * carrying the pause, which the cycle timer then waits out. Texts shown from the cycle's thread
 * travel as heap-allocated ShownText messages and are applied on the window's thread. A watch
 * timer compares the running step's start and the next step's due time against lateMs_, and notes
 * each kind of lateness once. Closing stops the timers, runs the closing handler, stops the cycle,
 * clears the mailbox keys through the settings gate and destroys the window, whose WM_DESTROY ends
 * the loop.
 */
#include "pricetool/win32/form1_window.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/diagnostic_log.h"
#include "base/win32/wide_string.h"
#include "base/win32/window_object.h"
#include "pricetool/pricetool_texts.h"
#include "settings/exchange_keys.h"
#include "settings/settings_file.h"

namespace ssz {
namespace {

constexpr wchar_t kClosingWarning[] =
    L"本窗口是改价窗口，关闭后改价功能将失效！如果需要改价功能，请最小化！";
constexpr wchar_t kProgramTitle[] = L"改价";
// The steps' watch looks this often (at most), so a late step is told within a few seconds.
constexpr DWORD kWatchEveryMs = 5000;

// Whole seconds, truncated: 59999 ms gives "59 s".
std::string Seconds(ULONGLONG ms) { return std::to_string(ms / 1000) + " s"; }

// The height is negative, so it gives the character height rather than the cell: 12 points at 96
// dpi gives -MulDiv(12, 96, 72) = -16 pixels.
HFONT SongTi(int points, bool bold, int dpi) {
  return CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

}  // namespace

// What the cycle's thread shows: Text1's or Label1's new text.
struct Form1Window::ShownText {
  // true: the text goes to Label1 through ApplyState; false: to Text1 through ApplyAddress.
  bool state;
  std::wstring text;
};

Form1Window::Form1Window(HINSTANCE instance, SettingsFile& settings, BrowserArea& area,
                         std::function<uint32_t()> step, std::function<void()> restart,
                         bool cycleOnOwnThread)
    : instance_(instance),
      gate_(settings),
      area_(area),
      step_(std::move(step)),
      restart_(std::move(restart)),
      cycle_(std::make_unique<CycleThread>(cycleOnOwnThread)) {}

Form1Window::~Form1Window() {
  // The cycle's thread ends first: its tasks show things in this window.
  cycle_.reset();
  // Close may already have destroyed the window, so it is destroyed here only while it still
  // exists.
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Passes this as the creation parameter; FormProc stores hwnd_ on WM_NCCREATE, so Handle has it
// before CreateWindowExW returns.
bool Form1Window::Create(int showCommand, int dpi) {
  WNDCLASSEXW form = {};
  form.cbSize = sizeof(form);
  form.lpfnWndProc = &FormProc;
  form.hInstance = instance_;
  icon_ = LoadIconW(instance_, MAKEINTRESOURCEW(1));
  // Without resource 1, the stock application icon is used, so the class and the tray record still
  // get an icon.
  if (!icon_) icon_ = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  form.hIcon = icon_;
  form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kClassName;
  RegisterClassExW(&form);  // a second window in one process finds it registered
  WNDCLASSEXW area = {};
  area.cbSize = sizeof(area);
  area.style = CS_DBLCLKS;
  area.lpfnWndProc = &AreaProc;
  area.hInstance = instance_;
  area.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  area.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  area.lpszClassName = kAreaClassName;
  RegisterClassExW(&area);

  // A dpi of 0 or less means the screen's own; every later twips-to-pixels conversion uses dpi_.
  dpi_ = dpi > 0 ? dpi : ScreenDpi();
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame = {0, 0, PixelsOfTwips(form1::kClientWidth, dpi_),
                PixelsOfTwips(form1::kClientHeight, dpi_)};
  // Grows the client rectangle to the outer window size for this style, so the client area is
  // exactly the layout's size.
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  hwnd_ = CreateWindowExW(0, kClassName, kCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                          frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                          instance_, this);
  if (!hwnd_) return false;
  // The taskbar broadcasts this registered message when it is recreated; Handle's default branch
  // then adds the tray icon again.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  CreateControls();
  SetTimer(hwnd_, kTimer1, form1::kTimer1IntervalMs, nullptr);
  // Uses lateMs_ as it stands; a later WatchSteps restarts the timer with its new value.
  StartStepsWatch();
  ShowWindow(hwnd_, showCommand);
  // The area learns its first visibility here, because showCommand may leave the window hidden or
  // minimized.
  area_.OnVisible(IsWindowVisible(hwnd_) && !IsIconic(hwnd_));
  return true;
}

// Children take their id through the HMENU parameter. WM_SETFONT only references the font and does
// not redraw, so the fonts are kept as members.
HWND Form1Window::Control(const wchar_t* className, const wchar_t* text, DWORD style,
                          const TwipsRect& at, int id, HFONT font, DWORD exStyle) {
  const PixelRect p = PixelsOfTwips(at, dpi_);
  HWND control = CreateWindowExW(
      exStyle, className, text, WS_CHILD | WS_VISIBLE | style, p.left, p.top, p.width, p.height,
      hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void Form1Window::CreateControls() {
  labelFont_ = GdiObject<HFONT>(SongTi(12, true, dpi_));
  controlFont_ = GdiObject<HFONT>(SongTi(9, false, dpi_));
  // state_ keeps Label1's text, so ApplyState can tell a change into the login message from a
  // repeat of it.
  state_ = WideString(kStateAtStart);
  label1_ = Control(L"STATIC", state_.c_str(), SS_LEFT | SS_NOPREFIX, form1::kLabel1, kLabel1Id,
                    labelFont_.get());
  Control(L"BUTTON", L"隐藏到托盘", BS_PUSHBUTTON | WS_TABSTOP, form1::kCommand2, kCommand2Id,
          controlFont_.get());
  Control(L"BUTTON", L"地址:(D)", BS_PUSHBUTTON | WS_TABSTOP, form1::kCommand1, kCommand1Id,
          controlFont_.get());
  text1_ = Control(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, form1::kText1, kText1Id,
                   controlFont_.get(), WS_EX_CLIENTEDGE);
  const PixelRect b = WebBrowser1Pixels();
  // area_ is the creation parameter, which AreaProc looks up to route the area window's messages.
  webBrowser1_ = CreateWindowExW(0, kAreaClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, b.left,
                                 b.top, b.width, b.height, hwnd_, nullptr, instance_, &area_);
  area_.Attach(webBrowser1_);
}

PixelRect Form1Window::WebBrowser1Pixels() const {
  return PixelsOfTwips(form1::kWebBrowser1, dpi_);
}

// WM_QUIT ends the loop; its wParam, the 0 that WM_DESTROY posts, is returned.
int Form1Window::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

bool Form1Window::OnWindowThread() const {
  return GetWindowThreadProcessId(hwnd_, nullptr) == GetCurrentThreadId();
}

// On the window's thread the text is applied at once. From another thread a ShownText is posted;
// if posting fails, the unique_ptr frees it here.
void Form1Window::ShowAddress(TextView address) {
  if (!hwnd_) return;
  if (OnWindowThread()) return ApplyAddress(WideString(address));
  auto shown = std::make_unique<ShownText>(ShownText{false, WideString(address)});
  if (PostMessageW(hwnd_, kShowTextMessage, 0, reinterpret_cast<LPARAM>(shown.get())))
    static_cast<void>(shown.release());  // the message owns it now
}

void Form1Window::ShowState(TextView message) {
  if (!hwnd_) return;
  if (OnWindowThread()) return ApplyState(WideString(message));
  auto shown = std::make_unique<ShownText>(ShownText{true, WideString(message)});
  if (PostMessageW(hwnd_, kShowTextMessage, 0, reinterpret_cast<LPARAM>(shown.get())))
    static_cast<void>(shown.release());
}

void Form1Window::ApplyAddress(const std::wstring& address) {
  SetWindowTextW(text1_, address.c_str());
}

// The window comes forward only on the change into the login message, and only when it is hidden
// or minimized: SW_RESTORE undoes minimizing, and SW_SHOW undoes hiding to the tray.
void Form1Window::ApplyState(const std::wstring& text) {
  const std::wstring login = WideString(kStateLogin);
  const bool loginNow = text == login && state_ != login;
  state_ = text;
  SetWindowTextW(label1_, text.c_str());
  if (loginNow && (!IsWindowVisible(hwnd_) || IsIconic(hwnd_))) {
    ShowWindow(hwnd_, SW_RESTORE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
  }
}

// Before Create, only the values are kept; Create then starts the timer with them.
void Form1Window::WatchSteps(std::function<std::string()> doing, DWORD lateMs) {
  doing_ = std::move(doing);
  lateMs_ = lateMs;
  if (hwnd_) StartStepsWatch();
}

void Form1Window::StartStepsWatch() {
  // A quarter of lateMs_, at least 10 ms and at most kWatchEveryMs: a lateMs_ of 60000 gives 5000
  // ms, and 200 gives 50. The same timer id replaces any earlier interval.
  SetTimer(hwnd_, kWatchTimer, std::min(kWatchEveryMs, std::max<DWORD>(lateMs_ / 4, 10)), nullptr);
}

void Form1Window::ScheduleStep(uint32_t ms) {
  // A pause of 0 still goes through the timer, at USER_TIMER_MINIMUM. stepDueAt_ is where the
  // watch measures a late next step from.
  const uint32_t pause = std::max<uint32_t>(ms, USER_TIMER_MINIMUM);
  stepDueAt_ = GetTickCount64() + pause;
  nextStepLateTold_ = false;
  SetTimer(hwnd_, kCycleTimer, pause, nullptr);
}

// Nothing here waits: the log queues its lines, and `doing_` only reads what the engine noted.
void Form1Window::CheckStepsOnTime() {
  // Nothing is watched before Timer1 starts the cycle, or once closing has begun.
  if (closing_ || !timerStarted_) return;
  const ULONGLONG now = GetTickCount64();
  const std::string doing = doing_ ? doing_() : std::string();
  if (stepRunning_) {
    // The note is made once per step, since RunCycleStep resets the flag. With lateMs_ at 60000, a
    // step posted at tick 10000 is reported at the first look at or after 70000.
    if (stepLateTold_ || now - stepPostedAt_ < lateMs_) return;
    stepLateTold_ = true;
    Diagnostics().Note("pricetool: a step of the order cycle has not come back after " +
                       Seconds(now - stepPostedAt_) + (doing.empty() ? "" : "; " + doing));
  } else if (!nextStepLateTold_ && now >= stepDueAt_ && now - stepDueAt_ >= lateMs_) {
    nextStepLateTold_ = true;
    Diagnostics().Note("pricetool: the order cycle's next step has not begun " +
                       Seconds(now - stepDueAt_) + " after it was due");
  }
}

void Form1Window::RunCycleStep() {
  // Killed on each firing, and also when a restart or a settings write calls this directly, so one
  // step is never started twice by the timer.
  KillTimer(hwnd_, kCycleTimer);
  // One step at a time: the next is scheduled when this one's pause comes back.
  if (stepRunning_ || closing_) return;
  stepRunning_ = true;
  stepPostedAt_ = GetTickCount64();
  stepLateTold_ = false;
  const HWND window = hwnd_;
  cycle_->Post([this, window] {
    const uint32_t pause = step_();
    // The pause comes back through the message queue, so OnStepDone and all the step state stay on
    // the window's thread.
    PostMessageW(window, kStepDoneMessage, pause, 0);
  });
}

void Form1Window::OnStepDone(uint32_t pause) {
  stepRunning_ = false;
  if (stepLateTold_) {
    Diagnostics().Note("pricetool: the late step came back after " +
                       Seconds(GetTickCount64() - stepPostedAt_));
  }
  // stepRunning_ is cleared first, but while closing no further step is scheduled.
  if (closing_) return;
  // A restart asked for during the step has run after it: the new cycle starts at once;
  // so does the step after a write of setup.ini.
  const bool now = std::exchange(restartPending_, false) | std::exchange(wakePending_, false);
  ScheduleStep(now ? 0 : pause);
}

// The restart is queued on the cycle's thread behind any running step, so it runs after that step.
// The next step then starts at once, or, while a step runs, from OnStepDone through
// restartPending_.
void Form1Window::RestartCycle() {
  if (closing_) return;
  cycle_->Post([this] { restart_(); });
  if (stepRunning_) {
    restartPending_ = true;
  } else {
    RunCycleStep();
  }
}

NOTIFYICONDATAA Form1Window::TrayRecord() const {
  // The 88-byte single-byte form of the record: the same for adding and deleting.
  NOTIFYICONDATAA record = {};
  record.cbSize = NOTIFYICONDATAA_V1_SIZE;
  record.hWnd = hwnd_;
  // The icon handle doubles as the icon's id, which NIM_ADD and NIM_DELETE both take from this one
  // record.
  record.uID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(icon_));
  record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  // Tray notifications arrive as WM_MOUSEMOVE, and Handle reads the mouse event from lParam's low
  // word.
  record.uCallbackMessage = WM_MOUSEMOVE;
  record.hIcon = icon_;
  const std::string tip = ToAnsi(u"改价窗口");
  // Copies the ANSI tip with its terminator, at most szTip's size.
  std::memcpy(record.szTip, tip.c_str(), std::min(tip.size() + 1, sizeof(record.szTip)));
  return record;
}

void Form1Window::HideToTray() {
  NOTIFYICONDATAA record = TrayRecord();
  // Only a successful add lets a recreated taskbar add the icon again.
  if (Shell_NotifyIconA(NIM_ADD, &record)) trayAdded_ = true;
  ShowWindow(hwnd_, SW_HIDE);
}

void Form1Window::Close() {
  // The warning's modal loop keeps dispatching messages; this check and the killed timers keep a
  // second close or a tick from acting during it.
  if (closing_) return;
  closing_ = true;
  KillTimer(hwnd_, kTimer1);
  KillTimer(hwnd_, kCycleTimer);
  KillTimer(hwnd_, kWatchTimer);
  MessageBoxW(hwnd_, kClosingWarning, kProgramTitle, MB_OK);
  if (closing_handler_) closing_handler_();
  // A step still running may not write after the keys are cleared: the gate shuts.
  cycle_->Stop();
  gate_.Shut([](SettingsFile& settings) {
    for (TextView key : {kKeyOrder, kKeyMessage, kKeyChange}) settings.Write(key, u"");
  });
  // The window goes at once (removing the tray icon can take a moment where no tray runs).
  ShowWindow(hwnd_, SW_HIDE);
  NOTIFYICONDATAA record = TrayRecord();
  Shell_NotifyIconA(NIM_DELETE, &record);
  // WM_DESTROY then posts WM_QUIT, which ends RunMessageLoop.
  DestroyWindow(hwnd_);
}

// Draws the two separator lines across the whole client width, at the layout's heights converted
// for dpi_.
void Form1Window::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client;
  GetClientRect(hwnd_, &client);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (int twips : {form1::kLine1Top, form1::kLine2Top}) {
    const int y = PixelsOfTwips(twips, dpi_);
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, client.right, y);
  }
  SelectObject(dc, old);
  EndPaint(hwnd_, &ps);
}

LRESULT Form1Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kTimer1) {
        // Timer1's first tick starts the cycle (abandoning one a click started); later ticks
        // would do nothing, so the timer stops.
        KillTimer(hwnd_, kTimer1);
        if (!timerStarted_) {
          timerStarted_ = true;
          RestartCycle();
        }
      } else if (wParam == kCycleTimer) {
        RunCycleStep();
      } else if (wParam == kWatchTimer) {
        CheckStepsOnTime();
      }
      return 0;
    case kStepDoneMessage:
      OnStepDone(static_cast<uint32_t>(wParam));
      return 0;
    case kSettingsWrittenMessage:
      // The cycle has begun (Timer1's tick or a click): its next step comes now.
      if (closing_ || !timerStarted_) return 0;
      if (stepRunning_) {
        wakePending_ = true;
      } else {
        RunCycleStep();
      }
      return 0;
    case kShowTextMessage: {
      // Takes back ownership of the ShownText that the sender released, and frees it once the text
      // is applied.
      const std::unique_ptr<ShownText> shown(reinterpret_cast<ShownText*>(lParam));
      if (shown->state) {
        ApplyState(shown->text);
      } else {
        ApplyAddress(shown->text);
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kCommand1Id && HIWORD(wParam) == BN_CLICKED) {
        RestartCycle();
      } else if (LOWORD(wParam) == kCommand2Id && HIWORD(wParam) == BN_CLICKED) {
        HideToTray();
      }
      return 0;
    case WM_MOUSEMOVE:
      // The tray's callback carries its mouse event where a move carries the column.
      // The tray's mouse event that restores the window: left button released (514).
      if (LOWORD(lParam) == WM_LBUTTONUP) ShowWindow(hwnd_, SW_RESTORE);
      return 0;
    case WM_CTLCOLORSTATIC:
      // Only Label1 gets red text on the button face; other statics fall through to the default
      // colouring.
      if (reinterpret_cast<HWND>(lParam) == label1_) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SHOWWINDOW:
      // Does not return, so DefWindowProcW still handles WM_SHOWWINDOW after the area is told.
      area_.OnVisible(wParam != 0 && !IsIconic(hwnd_));
      break;
    case WM_SIZE:
      // Minimizing hides the area; a restore shows it again only if the window is visible.
      area_.OnVisible(wParam != SIZE_MINIMIZED && IsWindowVisible(hwnd_));
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      // Explorer restarted: the tray icon is added again if it was there.
      if (message == taskbarCreated_ && taskbarCreated_ && trayAdded_) {
        NOTIFYICONDATAA record = TrayRecord();
        Shell_NotifyIconA(NIM_ADD, &record);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Form1Window::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowObject<Form1Window>(hwnd, message, lParam);
  // Messages for which WindowObject finds no object go to the default procedure.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCCREATE) self->hwnd_ = hwnd;
  return self->Handle(message, wParam, lParam);
}

// The area answers what it marks handled; everything else, including messages before an area is
// found, goes to DefWindowProcW.
LRESULT CALLBACK Form1Window::AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto* area = WindowObject<BrowserArea>(hwnd, message, lParam)) {
    bool handled = false;
    const LRESULT result = area->OnMessage(hwnd, message, wParam, lParam, handled);
    if (handled) return result;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ssz
