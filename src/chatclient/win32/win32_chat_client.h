// ChatClient on Windows: finds, reads and drives the chat client's windows.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/win32/scoped.h"
#include "chatclient/chat_client.h"
#include "chatclient/typing_queue.h"
#include "chatclient/win32/history_document.h"

namespace ssz {

class Win32ChatClient : public ChatClient {
 public:
  // How long a conversation's input box gets to take a text before it is passed over: a
  // chat client that stops answering must not hold the relay up for longer.
  static constexpr UINT kInputBoxTimeoutMs = 5000;
  // How long a history browser gets to hand over its document.
  static constexpr UINT kBrowserTimeoutMs = 1000;
  // How often a history browser is asked whether it still shows the document kept for it.
  // With passes 3 to 5 s apart it is asked every third pass while passes are short (under
  // 3.25 s apart) and every second one after that: a page loaded anew is read within 10 s.
  static constexpr uint32_t kDocumentCheckMs = 6500;
  // A conversation's history browser, once found, is read without walking the window's
  // children again for this long (unless the read fails): a browser added to a window that
  // already has one is read from then on within this time.
  static constexpr uint32_t kBrowserKeptMs = 30000;
  // A chat client thread that answered a message this recently is not asked again before a
  // call into one of its documents: one question per pass, not one per conversation.
  static constexpr uint32_t kAnsweredLatelyMs = 250;

  // `clock` dates the transcript scan; `waiter` runs the waits of SendText. Both must
  // outlive this object, which must be used on the thread that made it (it initialises COM
  // there for the history documents).
  Win32ChatClient(const Clock& clock, Waiter& waiter);
  ~Win32ChatClient() override;
  Win32ChatClient(const Win32ChatClient&) = delete;
  Win32ChatClient& operator=(const Win32ChatClient&) = delete;

  // NextFrame(0), the start of a walk over the windows, also lets go of the documents kept
  // for history browsers that are gone.
  WindowHandle NextFrame(WindowHandle after) override;
  Text FrameTitle(WindowHandle window) override;
  // Reads documentElement.outerText of the conversation's history browser (the last one
  // that could be read) and scans it. Obeying a shutdown command found in it is left to
  // the relay engine, which knows who sent it.
  // A browser's document is kept while the browser window stays: the next read of it is one
  // call, made only after the browser answered a message within kBrowserTimeoutMs (a call
  // into a document has no time limit of its own); a read that fails lets it go and asks
  // the browser for its document again, and so does a browser that shows another document
  // (asked every kDocumentCheckMs).
  Text ReadTranscript(WindowHandle window, TextView stopText) override;
  // No history browser found, or none of them could be read, in a window that exists.
  bool LastReadFailed() const override { return lastReadFailed_; }
  // Types the text into each input box of the conversation so that it goes out alone and
  // once (see TypeIntoBox): a seller's draft is kept aside and put back, and a box is seen
  // empty after each Enter. What a box still owes (a draft to put back, a late text to take
  // out) is finished when the conversation is read or typed into next.
  bool SendText(WindowHandle window, TextView text) override;
  // The same, begun now and carried on by RunTyping, beside the texts of other conversations.
  void StartText(WindowHandle window, TextView text,
                 std::function<void(bool sent)> done = {}) override;
  std::optional<uint32_t> RunTyping() override { return typing_.RunDue(); }
  Text AsTyped(TextView text) const override { return FromAnsi(ToAnsi(text)); }
  void CloseFrame(WindowHandle window) override;

  // The HTML document (its IHTMLDocument interface, used through IDispatch) of the browser
  // window `window`, or of its first "Internet Explorer_Server" descendant; none for 0, for
  // no browser, or when the browser does not answer within kBrowserTimeoutMs or is hung.
  ComPtr<IDispatch> HtmlDocumentOf(WindowHandle window);

  // History documents kept now (one per browser read lately).
  size_t keptDocuments() const { return kept_.size(); }

 private:
  // The text of one history browser's page; none when it could not be read.
  std::optional<Text> ReadHistory(HWND browser);
  // Walks the conversation window to its history browsers and reads them: the text of the
  // last one that could be read (remembered for the window), none when no browser could.
  // `tried` failed a moment ago and is not read again.
  std::optional<Text> WalkAndReadHistory(HWND frame, HWND tried, bool& browserFound);
  // Whether `browser`'s thread answers (asked at most every kAnsweredLatelyMs).
  bool BrowserAnswers(HWND browser);
  // Whether `browser` shows another document than `kept` (asked at most every
  // kDocumentCheckMs); `current` is then that document.
  bool ShowsNewDocument(HWND browser, HistoryDocument& kept, ComPtr<IDispatch>& current);
  // The input boxes of a conversation (SplitterBar>StandardWindow>RichEditComponent).
  std::vector<TypingQueue::Box> InputBoxesOf(HWND frame, size_t typing,
                                             TypingQueue::FindFor purpose);

  ComInit com_;
  // Kept loaded for the client's life, so a document's proxy is not built from a freshly
  // parsed library on every read (under Wine, ~90 ms of processor time each time).
  ComPtr<ITypeLib> documentTypeLib_;
  const Clock& clock_;
  Waiter& waiter_;
  std::map<HWND, HistoryDocument> kept_;  // by history browser window
  struct FoundBrowser {
    HWND browser;
    uint32_t foundAt;
  };
  std::map<HWND, FoundBrowser> browserOf_;      // by conversation window
  std::map<DWORD, uint32_t> threadAnsweredAt_;  // by chat client thread
  TypingQueue typing_;
  bool lastReadFailed_ = false;
};

}  // namespace ssz
