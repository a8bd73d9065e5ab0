// Real windows of the chat client's classes, made in this process: a conversation window
// whose input boxes take texts and send them on Enter, and whose history browser answers
// "WM_HTML_GETOBJECT" with a document showing a given text.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/text.h"
#include "base/win32/scoped.h"
#include "chatwindows/fake_html_document.h"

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

  // The text that `browser`'s document shows from now on (documents handed out before show
  // it too: they are live).
  void SetHistory(HWND browser, TextView text);
  // The same, asked for at every read of the document's text.
  void SetHistorySource(HWND browser, std::function<Text()> source);
  // The browser loads its page anew (a reload, a cleared screen): it hands out a new document
  // from now on, showing the history text; the documents handed out before go on answering
  // with the text they show now, as an old page does.
  void Reload(HWND browser);
  // While not readable, the browser answers "WM_HTML_GETOBJECT" with nothing and every read
  // of its documents fails (readable unless told).
  void SetHistoryReadable(HWND browser, bool readable);
  // Show the top-level windows made from now on (hidden by default: without a window
  // manager Wine takes about a second to destroy a visible window).
  void ShowFrames(bool show) { showFrames_ = show; }
  // After each text set into an input box from outside (WM_SETTEXT), the window thread is
  // busy for `ms` before it handles anything else, as a chat client that loads a picture or
  // a history: the Enter posted meanwhile waits behind it (0: never busy).
  void StallAfterText(DWORD ms) { stallMs_ = ms; }
  // Marshal documents as this interface (IHTMLDocument unless told otherwise).
  void SetDocumentInterface(const IID& iid);

  const wchar_t* browserClass() const { return browserClass_; }
  // What the documents handed out here were asked so far.
  const DocumentCalls& documentCalls() const { return *calls_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND, UINT, WPARAM, LPARAM);
  LRESULT AnswerGetObject(HWND browser, WPARAM wParam);
  void SendInputBoxes(HWND frame);

  ChatWindowsListener* listener_;
  const wchar_t* browserClass_;
  UINT getObjectMessage_;
  IID documentIid_;
  // The library that describes the document's interface, kept loaded as a browser keeps
  // its own: the marshaller otherwise parses it anew for every document handed out.
  ComPtr<ITypeLib> documentTypeLib_;
  bool showFrames_ = false;
  DWORD stallMs_ = 0;
  // The selection of each input box (EM_SETSEL, EM_GETSEL), as an edit control keeps it.
  std::map<HWND, std::pair<DWORD, DWORD>> selections_;
  std::vector<HWND> topLevel_;
  std::vector<const wchar_t*> registered_;
  // What a browser's page shows; its documents look it up at each read, and fail once the
  // browser (and with it this entry) is gone. The browser hands out one document until it
  // loads its page anew.
  struct Page {
    Text text;
    std::function<Text()> source;
    ComPtr<IDispatch> document;
    std::shared_ptr<std::optional<Text>> frozen;  // the document's text once it is old
    bool unreadable = false;
  };
  std::shared_ptr<Page>& PageOf(HWND browser);
  std::map<HWND, std::shared_ptr<Page>> pages_;
  std::shared_ptr<DocumentCalls> calls_ = std::make_shared<DocumentCalls>();
};

}  // namespace ssz
