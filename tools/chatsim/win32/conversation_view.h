// One conversation of the chat world shown as the chat client's window: the frame, splitter,
// pane, history browser and input box made by FakeChatWindows, laid out and made visible and
// usable for a person. The history browser draws the transcript as bubbles (and still hands
// out the document); the input box gets an edit box inside it that a person can type into,
// kept equal to the box's own text; Enter (or the send button) posts Enter to the frame, as
// the chat client does. A buyer's conversation also has a bar to write as that buyer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "chatsim/win32/bubble_list.h"
#include "chatsim/win32/gdi.h"
#include "chatwindows/chat_windows.h"
#include "chatworld/chat_world.h"

namespace ssz {

class ConversationView {
 public:
  ConversationView(FakeChatWindows& windows, ChatWorld& world, WindowHandle handle, Text partner);
  ~ConversationView();
  ConversationView(const ConversationView&) = delete;
  ConversationView& operator=(const ConversationView&) = delete;

  static constexpr int kWidth = 360, kHeight = 500;  // the frame's outer size

  HWND frame() const { return c_.frame; }
  const Text& partner() const { return partner_; }
  WindowHandle handle() const { return handle_; }
  bool HasInputBox(HWND box) const;
  // How often the history document's text was read.
  uint64_t reads() const { return reads_; }

  // The world's messages changed: new history document and bubbles.
  void Refresh();
  // The history browser loads a new document (the old one keeps showing its old text).
  void Reload() { windows_.Reload(c_.browser); }
  // The history browser hands out no document and its documents' reads fail, until it is
  // readable again (a hung or broken history view).
  void SetHistoryReadable(bool readable) { windows_.SetHistoryReadable(c_.browser, readable); }
  // The input box got a whole new text from outside (the relay's WM_SETTEXT).
  void InputSet(HWND box, const Text& text);
  // The input boxes went out on Enter: the edit boxes empty too.
  void InputSent();
  // The seller begins `text` in the input box (typed, not sent), caret at its end.
  void Draft(const Text& text);
  // What the input box holds, and where its caret is.
  std::pair<Text, size_t> Box() const;
  // The frame is being destroyed by the system: leave it alone from now on.
  void Forget() { c_.frame = nullptr; }

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT OnFrame(HWND, UINT, WPARAM, LPARAM);
  void Layout();
  void PaintHeader();
  void PaintHistory();
  void PressEnter();
  void BuyerSends();
  bool isRelay() const { return partner_ == ChatWorld::kRelayAccount; }

  FakeChatWindows& windows_;
  ChatWorld& world_;
  WindowHandle handle_;
  Text partner_;
  FakeConversation c_;
  HWND pane_ = nullptr;
  HWND edit_ = nullptr;                               // inside the input box
  HWND sendButton_ = nullptr;                         // in the pane
  HWND buyerEdit_ = nullptr, buyerButton_ = nullptr;  // in the frame, for buyers only
  Font textFont_ = UiFont(17);
  Font labelFont_ = UiFont(17);
  Font titleFont_ = UiFont(20, true);
  Brush buyerBar_{CreateSolidBrush(RGB(0xFF, 0xF4, 0xE8))};
  BubbleList list_;
  // What the bubbles show: the conversation's message count and its newest message's tick.
  std::optional<std::pair<size_t, uint32_t>> drawn_;
  uint64_t reads_ = 0;
};

}  // namespace ssz
