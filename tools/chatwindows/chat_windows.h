// Real windows of the chat client's classes, made in this process: a conversation window
// whose input boxes take texts and send them on Enter, and whose history browser answers
// "WM_HTML_GETOBJECT" with a document showing a given text.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "base/text.h"

namespace ssz {

inline constexpr wchar_t kFrameClass[] = L"StandardFrame";
inline constexpr wchar_t kSplitterClass[] = L"SplitterBar";
inline constexpr wchar_t kPaneClass[] = L"StandardWindow";
inline constexpr wchar_t kInputBoxClass[] = L"RichEditComponent";
inline constexpr wchar_t kHistoryHostClass[] = L"SimpleBrowser";
inline constexpr wchar_t kBrowserHostClass[] = L"Shell Embedding";
inline constexpr wchar_t kBrowserViewClass[] = L"Shell DocObject View";
inline constexpr wchar_t kBrowserClass[] = L"Internet Explorer_Server";

// What happens to the windows, as the chat client would see it.
class ChatWindowsListener {
 public:
  virtual ~ChatWindowsListener() = default;
  // An input box was given a whole new content (WM_SETTEXT).
  virtual void OnInputText(HWND /*inputBox*/, const Text& /*text*/) {}
  // Enter reached a conversation window: each non-empty input box of it goes out as a
  // message (and is emptied); `sent` lists the boxes and texts, possibly none.
  virtual void OnEnter(HWND /*frame*/, const std::vector<std::pair<HWND, Text>>& /*sent*/) {}
  // A conversation window is being destroyed.
  virtual void OnFrameClosed(HWND /*frame*/) {}
};

// One conversation window with one splitter, `panes` panes each with an input box, and a
// history browser chain in the first pane.
struct FakeConversation {
  HWND frame = nullptr;
  std::vector<HWND> panes;
  std::vector<HWND> inputBoxes;
  HWND browser = nullptr;
};

class FakeChatWindows {
 public:
  // `browserClass` names the class of the browsers made here (another letter case, say);
  // one name per process is registered for the browser behaviour.
  explicit FakeChatWindows(ChatWindowsListener* listener = nullptr,
                           const wchar_t* browserClass = kBrowserClass);
  // Destroys the top-level windows made here that still exist, and unregisters the classes
  // that this object registered.
  ~FakeChatWindows();
  FakeChatWindows(const FakeChatWindows&) = delete;
  FakeChatWindows& operator=(const FakeChatWindows&) = delete;

  // A window of one of the chat client's classes (the browser class: the one given to the
  // constructor), top-level when `parent` is null. Other classes get plain windows.
  HWND Create(const wchar_t* className, HWND parent, TextView title = {});
  FakeConversation CreateConversation(TextView title, int panes = 1);

  // The text that `browser`'s document shows from now on.
  void SetHistory(HWND browser, TextView text);
  // Show the top-level windows made from now on (hidden by default: without a window
  // manager Wine takes about a second to destroy a visible window).
  void ShowFrames(bool show) { showFrames_ = show; }
  // Marshal documents as this interface (IHTMLDocument unless told otherwise).
  void SetDocumentInterface(const IID& iid) { documentIid_ = iid; }

  const wchar_t* browserClass() const { return browserClass_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND, UINT, WPARAM, LPARAM);
  LRESULT AnswerGetObject(HWND browser, WPARAM wParam);
  void SendInputBoxes(HWND frame);

  ChatWindowsListener* listener_;
  const wchar_t* browserClass_;
  UINT getObjectMessage_;
  IID documentIid_;
  bool showFrames_ = false;
  std::vector<HWND> topLevel_;
  std::vector<const wchar_t*> registered_;
  std::map<HWND, Text> history_;
};

}  // namespace ssz
