// ChatWorld: a model of the seller's chat client (its top-level windows, their titles and
// transcripts), of the relay account "接线专员" that carries texts to the seller's phone and
// back, and of that phone. Portable and free of test code: the relay's scenario tests drive
// it through WorldChatClient, and the chat client simulator shows it as real windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/text.h"
#include "chatclient/chat_client.h"

namespace ssz {

struct ChatMessage {
  Text nick;  // who wrote it: the buyer, the seller's account, or the relay account
  LocalTime time;
  Text text;             // may hold line breaks (CR LF)
  uint32_t shownAt = 0;  // the tick from which the history view shows it
};

class ChatWorld {
 public:
  static constexpr TextView kRelayAccount = u"接线专员";
  static constexpr TextView kClientName = u"阿里旺旺";

  explicit ChatWorld(const Clock& clock, Text seller = u"seller_b");
  const Text& seller() const { return seller_; }

  // --- Windows (top-level frames, in NextFrame order; a new window goes last). ---
  // The client's main window, "阿里旺旺 - <seller>".
  WindowHandle OpenMainWindow();
  // The conversation with `partner`, "<partner> - <seller>"; an open one is returned as it
  // is, a closed one gets a new window (handles are never reused) showing its history.
  WindowHandle OpenConversation(TextView partner);
  // The relay conversation, "接线专员 - <seller>".
  WindowHandle OpenRelayConversation() { return OpenConversation(kRelayAccount); }
  // A frame with any title and no conversation behind it.
  WindowHandle OpenWindow(TextView title);
  // The window disappears (the seller closed it). Its conversation is kept.
  void Close(WindowHandle window);
  void BringToFront(WindowHandle window);
  // Input boxes of the window (1 unless set; 0: typed texts reach nobody).
  void SetInputBoxes(WindowHandle window, int count);
  // Whether the window obeys a close request (default yes).
  void SetClosesOnRequest(WindowHandle window, bool closes);
  // Whether the history view answers (default yes); a silent one reads as nothing.
  void SetHistoryReadable(WindowHandle window, bool readable);
  // A hung input box takes no text and sends nothing (default no).
  void SetInputHung(WindowHandle window, bool hung);
  // The history view shows each new message of the conversation `ms` late (messages stay in
  // order: one shown late holds back those written after it). An empty partner: every
  // conversation without a delay of its own.
  void SetHistoryDelay(TextView partner, uint32_t ms);
  // The seller clears the window's screen: its history view shows only the messages shown
  // after this moment.
  void ClearScreen(WindowHandle window);
  void SetTitle(WindowHandle window, TextView title);
  bool IsOpen(WindowHandle window) const;
  // The open window of the conversation with `partner`; 0 when none.
  WindowHandle WindowOf(TextView partner) const;
  // The partner of the conversation a window shows; none for other or closed windows.
  std::optional<Text> PartnerOf(WindowHandle window) const;
  std::vector<WindowHandle> Windows() const;

  // --- What people do. A message to a conversation without a window opens one. ---
  void BuyerWrites(TextView buyer, TextView text);
  // The seller's phone answers: the relay account writes `text` into the relay conversation.
  void PhoneAnswers(TextView text);
  // The seller (or anyone at the PC) types a message into a conversation by hand.
  void SellerWrites(TextView partner, TextView text);
  // The seller begins a text in the conversation's input box and does not send it (yet).
  void SellerDrafts(WindowHandle window, TextView text);
  // Any line of another writer (e.g. the relay account, or a buyer impersonating it).
  void Write(TextView partner, TextView nick, TextView text);
  // Keep only the newest `count` messages of each conversation (0: keep all).
  void SetHistoryLimit(size_t count) { historyLimit_ = count; }

  // --- The chat client as the relay drives it. ---
  // The next frame after `after` (0: the first); 0 when none follows or `after` is gone.
  WindowHandle NextFrame(WindowHandle after) const;
  // The title; empty for a window that is gone.
  Text Title(WindowHandle window) const;
  // The history view's text: per message a header line "nick (HH:MM:SS):" (with the date
  // "yyyy-mm-dd " before the time for an earlier day) and the message's lines, CR LF after
  // every line. nullopt: the window has no readable history view.
  std::optional<Text> HistoryText(WindowHandle window) const;
  int InputBoxes(WindowHandle window) const;
  // WM_SETTEXT into the input box (false: no box took it), then the Enter key: sends its
  // content as a message of the seller's account (false: nothing sent, e.g. an empty box).
  bool SetInput(WindowHandle window, TextView text);
  bool PressEnter(WindowHandle window);
  // The Enter key posted to the window: pressed at once, or after the delay of
  // SetEnterDelay (a client busy for a moment). False for a window that is gone.
  bool PostEnter(WindowHandle window);
  // The input box's content; none for a window that is gone, without a box, or hung.
  std::optional<Text> InputText(WindowHandle window) const;
  // The caret in the input box (characters before it); set by the relay after a draft.
  void SetCaret(WindowHandle window, size_t position);
  std::optional<size_t> CaretOf(WindowHandle window) const;
  // Posted Enters are handled `ms` late, `schedule` runs an action that many ms from now (a
  // client whose window thread is busy between a text and its Enter); 0: at once.
  void SetEnterDelay(uint32_t ms, std::function<void(uint32_t, std::function<void()>)> schedule);
  // Called when a text has been put into an input box and waits for its Enter: what happens
  // there lands between the relay's read and its send.
  void OnTyped(std::function<void(WindowHandle, const Text&)> listener);
  // The close box: the window goes unless it refuses close requests.
  void RequestClose(WindowHandle window);

  // --- The phone. A text typed into the relay conversation with a route goes, whole, to the
  // inboxes of the QQ and Fetion accounts that its route names. ---
  const std::vector<Text>& QqInbox(TextView number) const;
  const std::vector<Text>& FetionInbox(TextView number) const;
  // Every text delivered to the phone, once, in order.
  const std::vector<Text>& PhoneTexts() const { return phoneTexts_; }
  // Called for each text delivered to the phone (e.g. a phone that answers by itself).
  void OnPhoneReceives(std::function<void(const Text&)> listener);

  // --- Looking at the world. ---
  const std::deque<ChatMessage>& Messages(TextView partner) const;
  // The texts written by `nick` into the conversation with `partner`, oldest first.
  std::vector<Text> TextsBy(TextView partner, TextView nick) const;
  std::vector<Text> SellerTexts(TextView partner) const { return TextsBy(partner, seller_); }
  // Called after every change (the simulator redraws).
  void OnChange(std::function<void()> listener);

 private:
  struct Window {
    WindowHandle handle;
    Text title;
    std::optional<Text> partner;  // the conversation shown; none for other frames
    int inputBoxes = 1;
    bool closesOnRequest = true;
    bool historyReadable = true;
    bool inputHung = false;
    Text input;
    size_t cleared = 0;  // the conversation's first messages, cleared from its screen
    std::optional<size_t> caret;
  };
  Window* Find(WindowHandle window);
  const Window* Find(WindowHandle window) const;
  WindowHandle AddWindow(Text title, std::optional<Text> partner);
  void Append(TextView partner, TextView nick, TextView text);
  void Deliver(const Text& text);
  void Changed();

  const Clock& clock_;
  Text seller_;
  WindowHandle nextHandle_ = 0x10010;
  std::vector<Window> windows_;
  std::map<Text, std::deque<ChatMessage>, std::less<>> conversations_;
  size_t historyLimit_ = 0;
  std::map<Text, std::vector<Text>, std::less<>> qqInbox_, fetionInbox_;
  std::vector<Text> phoneTexts_;
  std::vector<std::function<void(const Text&)>> phoneListeners_;
  std::vector<std::function<void()>> changeListeners_;
  std::vector<std::function<void(WindowHandle, const Text&)>> typedListeners_;
  std::map<Text, uint32_t, std::less<>> historyDelays_;
  uint32_t enterDelay_ = 0;
  std::function<void(uint32_t, std::function<void()>)> schedule_;
};

}  // namespace ssz
