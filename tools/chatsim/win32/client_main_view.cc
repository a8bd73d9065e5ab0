/*
 * Builds the chat client's main frame through FakeChatWindows and subclasses it, so that this
 * object paints it and handles its input. Each paint draws a header, the contact rows, tips and a
 * scene panel, all from MainWindowModel. The rectangles of the rows are kept for Click, which
 * hands the clicked conversation back to the model. Refresh places and shows the start button, and
 * a press on that button calls StartScene. The frame and the button are owned here and destroyed
 * with the object unless Forget has cleared the frame.
 */
#include "chatsim/win32/client_main_view.h"

#include <commctrl.h>

#include <algorithm>

#include "chatsim/win32/sim_window.h"

namespace ssz {

namespace {
constexpr int kStartId = 301;
constexpr int kHeader = 78, kRowHeight = 54, kScenePanel = 340;
}  // namespace

ClientMainView::ClientMainView(FakeChatWindows& windows, ChatWorld& world, WindowHandle handle,
                               MainWindowModel& model)
    : world_(world), handle_(handle), model_(model) {
  // If the frame cannot be made, every method that starts with a null check does nothing.
  frame_ = windows.Create(kFrameClass, nullptr, world.Title(handle));
  if (!frame_) return;
  // Clipping children stops the frame's own painting from drawing over the start button.
  SetWindowLongPtrW(frame_, GWL_STYLE, GetWindowLongPtrW(frame_, GWL_STYLE) | WS_CLIPCHILDREN);
  startButton_ = CreateControl(frame_, L"BUTTON", u"现在开始播放剧本", BS_PUSHBUTTON, kStartId,
                               textFont_.get());
  ShowWindow(startButton_, SW_HIDE);
  // The object's address is passed as the subclass data, and SubclassProc turns it back into this
  // object.
  SetWindowSubclass(frame_, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Shown here: the process's first window can be made hidden by the start-up show command.
  ShowWindow(frame_, SW_SHOWNOACTIVATE);
}

ClientMainView::~ClientMainView() {
  // Forget or an already destroyed window leaves nothing to remove.
  if (!frame_ || !IsWindow(frame_)) return;
  // The subclass is removed first, so the messages sent during destruction never reach this
  // object.
  RemoveWindowSubclass(frame_, SubclassProc, 1);
  DestroyWindow(frame_);
}

void ClientMainView::Place(const RECT& outer) {
  if (!frame_) return;
  SetWindowPos(frame_, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int ClientMainView::PanelHeight(const RECT& client) const {
  // Half of the client area below the header, at most 340: a 600-pixel client gives (600 - 78) / 2
  // = 261, and an 800-pixel client gives 340.
  return std::min(kScenePanel, static_cast<int>(client.bottom - kHeader) / 2);
}

void ClientMainView::Refresh() {
  if (!frame_) return;
  RECT client;
  GetClientRect(frame_, &client);
  // The button sits at 60 pixels into the panel. That is just below the title and state lines (8 +
  // 26 + 24 = 58) and inside the 38 pixels that Paint skips when canStart is set.
  MoveWindow(startButton_, 10, client.bottom - PanelHeight(client) + 60, client.right - 20, 30,
             FALSE);
  ShowWindow(startButton_, model_.Status().canStart ? SW_SHOWNA : SW_HIDE);
  InvalidateRect(frame_, nullptr, FALSE);
}

void ClientMainView::Paint() {
  BufferedPaint paint(frame_);
  HDC dc = paint.dc();
  const RECT& client = paint.client();
  FillRect(dc, client, RGB(0xFF, 0xFF, 0xFF));

  RECT header = {0, 0, client.right, kHeader};
  FillRect(dc, header, palette::kHeader);
  SetTextColor(dc, palette::kHeaderText);
  {
    Selected f(dc, titleFont_.get());
    RECT title = {14, 8, client.right - 8, 42};
    DrawTextIn(dc, ChatWorld::kClientName, title, DT_SINGLELINE);
  }
  {
    Selected f(dc, textFont_.get());
    RECT who = {14, 46, client.right - 8, kHeader - 4};
    DrawTextIn(dc, world_.seller() + u"  ● 在线", who, DT_SINGLELINE | DT_END_ELLIPSIS);
  }

  RECT section = {10, kHeader + 6, client.right - 8, kHeader + 30};
  SetTextColor(dc, palette::kMuted);
  {
    Selected f(dc, smallFont_.get());
    DrawTextIn(dc, u"最近联系人", section, DT_SINGLELINE);
  }
  // The rows are rebuilt at every paint, so a click tests only what is on screen now.
  rows_.clear();
  const int panelTop = client.bottom - PanelHeight(client);
  int y = section.bottom + 2;
  for (const ContactRow& row : model_.Contacts()) {
    // The rows stop before the scene panel, and contacts that do not fit are left out.
    if (y + kRowHeight > panelTop) break;
    const RECT r = {0, y, client.right, y + kRowHeight};
    rows_.emplace_back(r, row.handle);
    // The relay account's avatar is drawn in the accent colour so it stands apart from the buyers.
    const bool relay = row.name == ChatWorld::kRelayAccount;
    {
      const Brush fill(CreateSolidBrush(relay ? palette::kAccent : palette::kHeader));
      Selected b(dc, fill.get());
      Selected p(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, 10, y + 9, 46, y + 45);
    }
    RECT initial = {10, y + 9, 46, y + 45};
    SetTextColor(dc, palette::kHeaderText);
    {
      Selected f(dc, nameFont_.get());
      DrawTextIn(dc, row.name.substr(0, 1), initial, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      SetTextColor(dc, palette::kText);
      RECT name = {54, y + 5, client.right - 8, y + 28};
      DrawTextIn(dc, row.name, name, DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    {
      Selected f(dc, smallFont_.get());
      SetTextColor(dc, palette::kMuted);
      RECT last = {54, y + 28, client.right - 8, y + 50};
      // Line breaks become spaces so the preview fits on one line.
      DrawTextIn(dc, ReplaceAll(row.last, u"\r\n", u" "), last, DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    RECT line = {54, y + kRowHeight - 1, client.right, y + kRowHeight};
    FillRect(dc, line, RGB(0xEE, 0xF0, 0xF3));
    y += kRowHeight;
  }

  // How to take part, under the contacts.
  if (y + 150 < panelTop) {
    Selected f(dc, smallFont_.get());
    SetTextColor(dc, palette::kMuted);
    // The tips are drawn only when 150 pixels remain above the panel, and they are anchored to the
    // panel's top.
    RECT tips = {12, panelTop - 150, client.right - 10, panelTop - 6};
    DrawTextIn(dc,
               u"在买家窗口下方的橙色栏里，可以以买家身份说话。\n"
               u"在手机上点一条消息，可按它的编号回复。\n"
               u"关闭本窗口即退出模拟器。",
               tips, DT_WORDBREAK | DT_EDITCONTROL);
  }

  // The scene panel.
  const SceneStatus status = model_.Status();
  RECT panel = {0, panelTop, client.right, client.bottom};
  FillRect(dc, panel, palette::kBackground);
  RECT rule = {0, panelTop, client.right, panelTop + 2};
  FillRect(dc, rule, palette::kAccent);
  int py = panelTop + 8;
  // When there is a problem, 48 pixels at the bottom are kept for it, and the panel's lines stop
  // above them.
  const int panelBottom = client.bottom - (status.problem.empty() ? 0 : 48);
  auto line = [&](const Text& text, HFONT font, COLORREF color, int height, UINT flags) {
    // A line that does not fit is dropped and leaves py unchanged.
    if (py + height > panelBottom) return;  // no room left
    Selected f(dc, font);
    SetTextColor(dc, color);
    RECT r = {10, py, client.right - 8, py + height};
    DrawTextIn(dc, text, r, flags);
    py += height;
  };
  line(u"剧本  " + status.title, nameFont_.get(), palette::kText, 26,
       DT_SINGLELINE | DT_END_ELLIPSIS);
  line(status.state, textFont_.get(), palette::kAccent, 24, DT_SINGLELINE | DT_END_ELLIPSIS);
  // Room for the start button, which Refresh places at this height.
  if (status.canStart) py += 38;  // the start button
  line(u"接下来：", smallFont_.get(), palette::kMuted, 24, DT_SINGLELINE);
  for (const Text& next : status.upcoming) {
    line(next, smallFont_.get(), palette::kText, 24, DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  if (status.upcoming.empty()) line(u"（没有了）", smallFont_.get(), palette::kMuted, 24, 0);
  if (!status.problem.empty()) {
    Selected f(dc, smallFont_.get());
    SetTextColor(dc, RGB(0xC0, 0x1C, 0x28));
    RECT r = {10, client.bottom - 48, client.right - 8, client.bottom - 2};
    DrawTextIn(dc, status.problem, r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  }
}

void ClientMainView::Click(POINT point) {
  for (const auto& [rect, handle] : rows_) {
    // Rows do not overlap, so at most one row matches a click.
    if (PtInRect(&rect, point)) model_.Activate(handle);
  }
}

LRESULT CALLBACK ClientMainView::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<ClientMainView*>(data);
  switch (message) {
    // A comctl32 subclass must be removed by the time its window is destroyed.
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, SubclassProc, id);
      break;
    case WM_PAINT:
      self->Paint();
      return 0;
    // Paint fills the whole client area from a buffer, so the background is not erased first.
    case WM_ERASEBKGND:
      return 1;
    // Refresh runs, and then the message falls through to the default handling.
    case WM_SIZE:
      self->Refresh();
      break;
    case WM_LBUTTONDOWN:
      // The casts to short keep negative coordinates signed.
      self->Click({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kStartId) {
        self->model_.StartScene();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace ssz
