#include "chatsim/win32/conversation_view.h"

#include <commctrl.h>

#include <algorithm>

#include "chatsim/win32/sim_window.h"

namespace ssz {

namespace {

// Which window of the view a subclass call is for.
enum Part : UINT_PTR { kFramePart = 1, kPanePart, kInputPart, kBrowserPart };
constexpr int kSellerSendId = 201, kBuyerSendId = 202, kEditId = 203, kBuyerEditId = 204;
constexpr int kHeader = 58, kBuyerBar = 46, kInputHeight = 60, kButtonRow = 36;

Text TwoDigits(int n) { return Text{char16_t(u'0' + n / 10 % 10), char16_t(u'0' + n % 10)}; }
Text ClockText(const LocalTime& t) {
  return TwoDigits(t.hour) + u":" + TwoDigits(t.minute) + u":" + TwoDigits(t.second);
}

HWND Edit(HWND parent, int id, DWORD style, HFONT font) {
  return CreateControl(parent, L"EDIT", {}, style | WS_TABSTOP, id, font);
}

}  // namespace

ConversationView::ConversationView(FakeChatWindows& windows, ChatWorld& world, WindowHandle handle,
                                   Text partner)
    : windows_(windows), world_(world), handle_(handle), partner_(std::move(partner)) {
  // Made without a title, which it gets once its windows and history are all there: the
  // relay passes over untitled frames, so it never reads a conversation half made (Wine
  // can answer other processes' messages while windows are being created).
  c_ = windows.CreateConversation(u"");
  if (!c_.frame || c_.panes.empty() || c_.inputBoxes.empty()) return;
  pane_ = c_.panes.front();
  SetWindowLongPtrW(c_.frame, GWL_STYLE, GetWindowLongPtrW(c_.frame, GWL_STYLE) | WS_CLIPCHILDREN);
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  SetWindowSubclass(c_.frame, SubclassProc, kFramePart, self);
  SetWindowSubclass(pane_, SubclassProc, kPanePart, self);
  SetWindowSubclass(c_.inputBoxes.front(), SubclassProc, kInputPart, self);
  SetWindowSubclass(c_.browser, SubclassProc, kBrowserPart, self);

  // The person's way into the input box: an edit box covering it.
  edit_ = Edit(c_.inputBoxes.front(), kEditId,
               ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, textFont_.get());
  SendOnEnter(edit_, pane_, kSellerSendId);
  sendButton_ =
      CreateControl(pane_, L"BUTTON", u"发送(S)", BS_PUSHBUTTON, kSellerSendId, textFont_.get());
  if (!isRelay()) {
    buyerEdit_ = Edit(c_.frame, kBuyerEditId, ES_AUTOHSCROLL, textFont_.get());
    SendMessageW(buyerEdit_, EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(L"在这里以买家身份说话，回车发送"));
    SendOnEnter(buyerEdit_, c_.frame, kBuyerSendId);
    buyerButton_ = CreateControl(c_.frame, L"BUTTON", u"买家发送", BS_PUSHBUTTON, kBuyerSendId,
                                 textFont_.get());
  }
  SetWindowPos(c_.frame, nullptr, 0, 0, kWidth, kHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  // The text the chat client's browser document shows, made at each read for whoever reads
  // it (a document kept by a reader shows every later message, as the browser's own does).
  windows_.SetHistorySource(c_.browser, [this] {
    ++reads_;
    return world_.HistoryText(handle_).value_or(Text());
  });
  Refresh();
  const Text title = world.Title(handle);
  SetWindowTextW(c_.frame, reinterpret_cast<const wchar_t*>(title.c_str()));
}

ConversationView::~ConversationView() {
  if (!c_.frame || !IsWindow(c_.frame)) return;
  RemoveWindowSubclass(c_.frame, SubclassProc, kFramePart);
  RemoveWindowSubclass(pane_, SubclassProc, kPanePart);
  RemoveWindowSubclass(c_.inputBoxes.front(), SubclassProc, kInputPart);
  RemoveWindowSubclass(c_.browser, SubclassProc, kBrowserPart);
  DestroyWindow(c_.frame);
}

bool ConversationView::HasInputBox(HWND box) const {
  for (HWND b : c_.inputBoxes) {
    if (b == box) return true;
  }
  return false;
}

void ConversationView::Refresh() {
  if (!c_.frame) return;
  // The bubbles are drawn anew only when this conversation changed: with many conversations
  // open, a message in one of them must not cost a redraw of all.
  const auto& messages = world_.Messages(partner_);
  const std::pair<size_t, uint32_t> shown = {messages.size(),
                                             messages.empty() ? 0u : messages.back().shownAt};
  if (drawn_ && *drawn_ == shown) return;
  drawn_ = shown;
  std::vector<Bubble> bubbles;
  for (const ChatMessage& m : messages) {
    Bubble b;
    b.label = m.nick + u"  " + ClockText(m.time);
    b.text = m.text.empty() ? Text(u"[图片]") : m.text;  // a message of pictures only
    if (m.nick == world_.seller()) {
      b.right = true;
      b.fill = palette::kSellerBubble;
    } else if (m.nick == ChatWorld::kRelayAccount) {
      b.fill = palette::kRelayBubble;
    } else {
      b.fill = palette::kBuyerBubble;
    }
    bubbles.push_back(std::move(b));
  }
  list_.Set(std::move(bubbles));
  InvalidateRect(c_.browser, nullptr, FALSE);
}

void ConversationView::InputSet(HWND box, const Text& text) {
  if (box != c_.inputBoxes.front()) return;
  SetWindowTextW(edit_, reinterpret_cast<const wchar_t*>(text.c_str()));
}

void ConversationView::InputSent() { SetWindowTextW(edit_, L""); }

void ConversationView::Draft(const Text& text) {
  // As typed by the person: the input box's own content, without a WM_SETTEXT through it
  // (which would count as text set from outside); a multiline edit box sends no EN_CHANGE
  // for a text set into it.
  SetWindowTextW(edit_, reinterpret_cast<const wchar_t*>(text.c_str()));
  DefWindowProcW(c_.inputBoxes.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(edit_, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
}

std::pair<Text, size_t> ConversationView::Box() const {
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {WindowText(c_.inputBoxes.front()), end};
}

void ConversationView::PressEnter() {
  // What the chat client does on Enter: the frame itself gets the key.
  PostMessageW(c_.frame, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(c_.frame, WM_KEYUP, VK_RETURN, 0);
}

void ConversationView::BuyerSends() {
  const Text text = WindowText(buyerEdit_);
  if (text.empty()) return;
  SetWindowTextW(buyerEdit_, L"");
  world_.BuyerWrites(partner_, text);  // may refresh this view
}

void ConversationView::Layout() {
  RECT client;
  GetClientRect(c_.frame, &client);
  const int w = client.right, h = client.bottom;
  const int bottom = isRelay() ? 0 : kBuyerBar;
  const int splitterH = std::max(0, h - kHeader - bottom);
  HWND splitter = GetParent(pane_);
  MoveWindow(splitter, 0, kHeader, w, splitterH, TRUE);
  MoveWindow(pane_, 0, 0, w, splitterH, TRUE);
  const int historyH = std::max(0, splitterH - kInputHeight - kButtonRow);
  // The browser chain (host, embedding, view, browser): each fills its parent.
  for (HWND w2 = c_.browser; w2 && w2 != pane_; w2 = GetParent(w2)) {
    MoveWindow(w2, 0, 0, w, historyH, TRUE);
  }
  MoveWindow(c_.inputBoxes.front(), 6, historyH + 4, w - 12, kInputHeight - 4, TRUE);
  MoveWindow(edit_, 0, 0, w - 12, kInputHeight - 4, TRUE);
  MoveWindow(sendButton_, w - 96, historyH + kInputHeight + 4, 90, kButtonRow - 8, TRUE);
  if (buyerEdit_) {
    const int y = h - kBuyerBar;
    MoveWindow(buyerEdit_, 118, y + 8, w - 118 - 96, 30, TRUE);
    MoveWindow(buyerButton_, w - 90, y + 8, 84, 30, TRUE);
  }
}

void ConversationView::PaintHeader() {
  BufferedPaint paint(c_.frame);
  HDC dc = paint.dc();
  const RECT& client = paint.client();
  FillRect(dc, client, palette::kBackground);
  RECT header = {0, 0, client.right, kHeader};
  FillRect(dc, header, isRelay() ? palette::kAccent : palette::kHeader);

  // An avatar: the partner's first character in a circle.
  RECT avatar = {10, 10, 48, 48};
  {
    const Brush fill(CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF)));
    Selected b(dc, fill.get());
    Selected p(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, avatar.left, avatar.top, avatar.right, avatar.bottom);
  }
  SetTextColor(dc, isRelay() ? palette::kAccent : palette::kHeader);
  {
    Selected f(dc, titleFont_.get());
    DrawTextIn(dc, partner_.substr(0, 1), avatar, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  SetTextColor(dc, palette::kHeaderText);
  RECT name = {58, 4, client.right - 8, 30};
  {
    Selected f(dc, titleFont_.get());
    DrawTextIn(dc, partner_, name, DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  RECT note = {58, 31, client.right - 8, kHeader - 3};
  {
    Selected f(dc, labelFont_.get());
    DrawTextIn(dc,
               isRelay() ? u"转发服务：带路由标记的消息会送到手机，手机的回复显示在这里"
                         : u"买家 · 正在和 " + world_.seller() + u" 交谈",
               note, DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  if (!isRelay()) {
    RECT bar = {0, client.bottom - kBuyerBar, client.right, client.bottom};
    FillRect(dc, bar, RGB(0xFF, 0xF4, 0xE8));
    RECT label = {8, bar.top, 118, bar.bottom};
    Selected f(dc, labelFont_.get());
    SetTextColor(dc, palette::kAccent);
    DrawTextIn(dc, u"以买家身份：", label, DT_SINGLELINE | DT_VCENTER);
  }
}

void ConversationView::PaintHistory() {
  BufferedPaint paint(c_.browser);
  FillRect(paint.dc(), paint.client(), palette::kBackground);
  list_.Paint(paint.dc(), paint.client(), textFont_.get(), labelFont_.get());
}

LRESULT ConversationView::OnFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      PaintHeader();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == kBuyerSendId) {
        BuyerSends();
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      list_.Scroll(GET_WHEEL_DELTA_WPARAM(wParam) / 2);
      InvalidateRect(c_.browser, nullptr, FALSE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(edit_);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK ConversationView::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR part, DWORD_PTR data) {
  auto* self = reinterpret_cast<ConversationView*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, SubclassProc, part);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  switch (part) {
    case kFramePart:
      return self->OnFrame(window, message, wParam, lParam);
    case kPanePart:
      if (message == WM_COMMAND && LOWORD(wParam) == kSellerSendId) {
        self->PressEnter();
        return 0;
      }
      break;
    case kInputPart:
      if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE &&
          reinterpret_cast<HWND>(lParam) == self->edit_) {
        // What the person typed becomes the input box's content, without a WM_SETTEXT
        // to the box (which would count as text set from outside).
        const Text typed = WindowText(self->edit_);
        DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        return 0;
      }
      if (message == WM_SETFOCUS) {
        SetFocus(self->edit_);
        return 0;
      }
      // The caret that the relay places after a text it put back goes to the edit box.
      if (message == EM_SETSEL) SendMessageW(self->edit_, EM_SETSEL, wParam, lParam);
      break;
    case kBrowserPart:
      if (message == WM_PAINT) {
        self->PaintHistory();
        return 0;
      }
      if (message == WM_ERASEBKGND) return 1;
      if (message == WM_MOUSEWHEEL) {
        self->list_.Scroll(GET_WHEEL_DELTA_WPARAM(wParam) / 2);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace ssz
