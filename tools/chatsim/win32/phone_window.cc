/*
 * Draws the seller's phone as a top-level window with a status bar, a title, a screen of message
 * bubbles drawn by a BubbleList, and an edit box with a send button along the bottom. Received
 * turns a delivered text into an incoming bubble. It strips the route with ViewOfDelivery and
 * heads the bubble with the accounts and the clock. Sent adds an outgoing bubble. Text typed into
 * the box leaves only through the `send` callback and adds no bubble here. Add also works before
 * Create and repaints only once a window exists.
 */
#include "chatsim/win32/phone_window.h"

#include <commctrl.h>

#include "chatsim/scene_player.h"
#include "chatworld/phone_route.h"

namespace ssz {

namespace {
// Child ids and the timer id; bar heights and the bezel width are in pixels.
constexpr int kEditId = 101, kSendId = 102, kClockTimer = 1;
constexpr int kTopBar = 62, kBottomBar = 52, kBezel = 10;

// Only the last two digits show: 7 gives "07", 123 gives "23".
Text TwoDigits(int n) { return Text{char16_t(u'0' + n / 10 % 10), char16_t(u'0' + n % 10)}; }
// "HH:MM", as a phone shows it.
Text ClockText(const LocalTime& t) { return TwoDigits(t.hour) + u":" + TwoDigits(t.minute); }
}  // namespace

PhoneView ViewOfDelivery(TextView text) {
  PhoneView view;
  const size_t route = text.find(u"->A");
  // When "->A" is absent, find gives npos and substr keeps the whole text.
  view.message = Text(text.substr(0, route));
  if (const auto accounts = ReadPhoneRoute(text)) {
    if (!accounts->qq.empty()) view.accounts = u"QQ " + accounts->qq;
    if (!accounts->fetion.empty()) {
      if (!view.accounts.empty()) view.accounts += u" · ";
      // With both accounts the line reads "QQ 12345 · 飞信 20001".
      view.accounts += u"飞信 " + accounts->fetion;
    }
  }
  return view;
}

PhoneWindow::PhoneWindow(const Clock& clock, std::function<void(const Text&)> send)
    : clock_(clock), send_(std::move(send)) {}

bool PhoneWindow::Create(int x, int y, int width, int height) {
  width_ = width;
  height_ = height;
  if (!CreateTop(L"ChatSimPhone", u"手机 - 随身掌柜", x, y, width_, height_)) return false;
  edit_ = CreateControl(hwnd(), L"EDIT", {}, ES_AUTOHSCROLL | WS_TABSTOP, kEditId, textFont_.get());
  button_ = CreateControl(hwnd(), L"BUTTON", u"发送", BS_PUSHBUTTON | WS_TABSTOP, kSendId,
                          textFont_.get());
  // Enter in the box posts a click of the send button, so both paths reach SendTyped.
  SendOnEnter(edit_, hwnd(), kSendId);
  SendMessageW(edit_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"回复：1001 在的"));
  Layout();
  // The clock repaints every 10 s, so a new minute shows at most 10 s late.
  SetTimer(hwnd(), kClockTimer, 10000, nullptr);
  ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  return true;
}

RECT PhoneWindow::ScreenRect() const {
  // With the default 280 x 540 this is {10, 62, 270, 488}.
  return {kBezel, kTopBar, width_ - kBezel, height_ - kBottomBar};
}

void PhoneWindow::Layout() {
  // With the defaults y is 498; the edit spans x 14 to 204 and the button 210 to 266, inside the
  // right bezel.
  const int y = height_ - kBottomBar + 10;
  MoveWindow(edit_, kBezel + 4, y, width_ - 2 * kBezel - 70, 30, TRUE);
  MoveWindow(button_, width_ - kBezel - 60, y, 56, 30, TRUE);
}

void PhoneWindow::Add(Bubble bubble) {
  bubbles_.push_back(std::move(bubble));
  list_.Set(bubbles_);
  // hwnd() is null until Create; FALSE skips erasing, because Paint covers the whole client area.
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void PhoneWindow::Received(const Text& text) {
  const PhoneView view = ViewOfDelivery(text);
  // The first field false puts the bubble on the incoming side, which the tap handler checks
  // through `right`.
  Add({false, view.accounts + u"  " + ClockText(clock_.Now()), view.message,
       palette::kBuyerBubble});
}

void PhoneWindow::Sent(const Text& text) {
  Add({true, u"我  " + ClockText(clock_.Now()), text, palette::kPhoneOut});
}

void PhoneWindow::SendTyped() {
  const Text text = WindowText(edit_);
  // An empty box sends nothing and is left as it is.
  if (text.empty()) return;
  SetWindowTextW(edit_, L"");
  send_(text);
}

void PhoneWindow::Paint() {
  BufferedPaint paint(hwnd());
  HDC dc = paint.dc();
  FillRect(dc, paint.client(), palette::kPhoneBody);
  const RECT screen = ScreenRect();
  FillRect(dc, screen, palette::kPhoneScreen);

  // The status bar: the clock and the phone's chat app.
  const LocalTime now = clock_.Now();
  SetTextColor(dc, palette::kHeaderText);
  {
    Selected f(dc, labelFont_.get());
    RECT clock = {kBezel + 6, 5, width_ - kBezel - 6, 28};
    DrawTextIn(dc, ClockText(now), clock, DT_SINGLELINE);
    // Pulling the right edge in by 26 ends the app label left of the signal bars, which start at
    // width_ - kBezel - 24.
    clock.right -= 26;
    DrawTextIn(dc, u"QQ · 飞信", clock, DT_SINGLELINE | DT_RIGHT);
  }
  // Signal bars.
  for (int i = 0; i < 4; ++i) {
    const int x = width_ - kBezel - 24 + i * 5;
    // The bars are 3, 6, 9 and 12 pixels tall, all ending at y 19.
    RECT bar = {x, 19 - 3 * i - 3, x + 3, 19};
    FillRect(dc, bar, palette::kHeaderText);
  }
  {
    Selected f(dc, titleFont_.get());
    RECT title = {kBezel, 30, width_ - kBezel, kTopBar - 2};
    DrawTextIn(dc, u"接线专员", title, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  if (bubbles_.empty()) {
    Selected f(dc, textFont_.get());
    SetTextColor(dc, palette::kMuted);
    RECT hint = screen;
    InflateRect(&hint, -20, -20);
    DrawTextIn(dc,
               u"这是卖家的手机。\n转发到 QQ 或飞信的消息会出现在这里。\n\n"
               u"点一条消息，就能按它的编号回复。",
               hint, DT_CENTER | DT_WORDBREAK);
  }
  // The list is painted after the hint, over the same screen rectangle.
  list_.Paint(dc, screen, textFont_.get(), labelFont_.get());
}

LRESULT PhoneWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Claiming the erase is done avoids a flash of background; the back buffer paints
      // everything.
      return 1;
    case WM_TIMER:
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_MOUSEWHEEL:
      // One wheel notch (120) scrolls by 60.
      list_.Scroll(GET_WHEEL_DELTA_WPARAM(wParam) / 2);
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      // A tap on a message starts a reply with its number.
      const int hit = list_.HitTest({LOWORD(lParam), HIWORD(lParam)});
      // Only incoming bubbles react; taps on sent bubbles or outside the list do nothing.
      if (hit >= 0 && !bubbles_[static_cast<size_t>(hit)].right) {
        const Text number = BracketedNumber(bubbles_[static_cast<size_t>(hit)].text);
        if (!number.empty()) {
          const Text start = number + u" ";
          SetWindowTextW(edit_, reinterpret_cast<const wchar_t*>(start.c_str()));
          // The caret goes after the number and its space, ready for the reply text.
          SendMessageW(edit_, EM_SETSEL, start.size(), start.size());
        }
        SetFocus(edit_);
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kSendId) SendTyped();
      return 0;
    case WM_CLOSE:
      // The phone only minimizes on close, so its window and bubbles stay.
      ShowWindow(hwnd(), SW_MINIMIZE);  // the phone stays; the main window ends the program
      return 0;
    default:
      return SimWindow::Handle(message, wParam, lParam);
  }
}

}  // namespace ssz
