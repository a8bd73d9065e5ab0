/*
 * Registers the chat client's window classes once per process and builds each conversation as a
 * real tree of windows: frame, splitter, panes with input boxes, and a browser chain in the first
 * pane. One window procedure sends every message to the owning FakeChatWindows through the
 * creation data. It keeps the texts and selections of input boxes, turns Enter on a frame into a
 * send of every non-empty box, and reports texts, sends and closings to the listener. A browser
 * answers the registered "WM_HTML_GETOBJECT" message with a document built over its Page, which
 * reads the page live until Reload freezes it.
 */
#include "chatwindows/chat_windows.h"

#include <oleacc.h>

#include "base/win32/dispatch.h"
#include "base/win32/scoped.h"
#include "base/win32/window_object.h"
#include "chatwindows/fake_html_document.h"

namespace ssz {

namespace {

// {626FC520-A41E-11CF-A731-00A0C9082637}
constexpr IID kIidHtmlDocument = {
    0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}};

// Posted to an input box after a text: its handling keeps the window thread busy.
constexpr UINT kStallMessage = WM_APP + 0x2A1;

// The comparison ignores letter case, as Windows class lookups do, so a browser class given in
// another case still matches.
bool IsClass(HWND window, const wchar_t* className) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return lstrcmpiW(name, className) == 0;
}

// The buffer holds length+1 characters so the terminator fits; it is then cut to what was really
// copied, so a failed read gives an empty text.
Text TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  Text text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

}  // namespace

// RegisterWindowMessageW gives the same number in every process for the same name, so a reader
// elsewhere that sends "WM_HTML_GETOBJECT" reaches Handle's first branch.
FakeChatWindows::FakeChatWindows(ChatWindowsListener* listener, const wchar_t* browserClass)
    : listener_(listener),
      browserClass_(browserClass),
      getObjectMessage_(RegisterWindowMessageW(L"WM_HTML_GETOBJECT")),
      documentIid_(kIidHtmlDocument),
      documentTypeLib_(LoadInterfaceTypeLib(kIidHtmlDocument)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const wchar_t* name :
       {kFrameClass, kSplitterClass, kPaneClass, kInputBoxClass, kHistoryHostClass,
        kBrowserHostClass, kBrowserViewClass, browserClass_}) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Only names registered by this object go into registered_, so the destructor gives back no
    // class that was already there when it was made.
    if (GetClassInfoExW(instance, name, &existing)) continue;  // registered once per process
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    if (RegisterClassExW(&wc)) registered_.push_back(name);
  }
}

FakeChatWindows::~FakeChatWindows() {
  for (HWND window : topLevel_) {
    if (IsWindow(window)) DestroyWindow(window);
  }
  // Class names live in a table shared by all processes, spelled as first registered: give
  // them back, so another process can register them in its own letter case.
  for (const wchar_t* name : registered_) UnregisterClassW(name, GetModuleHandleW(nullptr));
}

// Children are 200×100 and frames 400×300, all at the origin; frames are visible only after
// ShowFrames(true). Passing `this` as creation data lets WindowProc find the object, and only
// frames go into topLevel_, since children die with them.
HWND FakeChatWindows::Create(const wchar_t* className, HWND parent, TextView title) {
  const Text name(title);
  const DWORD style = parent        ? WS_CHILD | WS_VISIBLE
                      : showFrames_ ? WS_OVERLAPPEDWINDOW | WS_VISIBLE
                                    : WS_OVERLAPPEDWINDOW;
  HWND window = CreateWindowExW(0, className, reinterpret_cast<const wchar_t*>(name.c_str()), style,
                                0, 0, parent ? 200 : 400, parent ? 100 : 300, parent, nullptr,
                                GetModuleHandleW(nullptr), this);
  if (window && !parent) topLevel_.push_back(window);
  return window;
}

// With panes = 2: frame, splitter, pane 1 (history host, shell embedding, view, browser, then box
// 1), pane 2 (box 2); inputBoxes follow the order of the panes.
FakeConversation FakeChatWindows::CreateConversation(TextView title, int panes) {
  FakeConversation c;
  // The title comes last: whoever finds the frame by its title finds it complete.
  c.frame = Create(kFrameClass, nullptr, u"");
  HWND splitter = Create(kSplitterClass, c.frame);
  for (int i = 0; i < panes; ++i) {
    HWND pane = Create(kPaneClass, splitter);
    c.panes.push_back(pane);
    if (i == 0) {
      HWND host = Create(kHistoryHostClass, pane);
      HWND embedding = Create(kBrowserHostClass, host);
      HWND view = Create(kBrowserViewClass, embedding);
      c.browser = Create(browserClass_, view);
    }
    c.inputBoxes.push_back(Create(kInputBoxClass, pane));
  }
  SetWindowTextW(c.frame, reinterpret_cast<const wchar_t*>(Text(title).c_str()));
  return c;
}

// The entry is made on first use, so a browser never given a history still has a page with empty
// text.
std::shared_ptr<FakeChatWindows::Page>& FakeChatWindows::PageOf(HWND browser) {
  std::shared_ptr<Page>& page = pages_[browser];
  if (!page) page = std::make_shared<Page>();
  return page;
}

void FakeChatWindows::SetDocumentInterface(const IID& iid) {
  documentIid_ = iid;
  documentTypeLib_ = LoadInterfaceTypeLib(iid);
}

// Clearing source makes this fixed text win over an earlier SetHistorySource; documents that are
// not frozen show it at their next read.
void FakeChatWindows::SetHistory(HWND browser, TextView text) {
  Page& page = *PageOf(browser);
  page.text = Text(text);
  page.source = nullptr;
}

void FakeChatWindows::SetHistorySource(HWND browser, std::function<Text()> source) {
  PageOf(browser)->source = std::move(source);
}

LRESULT CALLBACK FakeChatWindows::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // Until WindowObject finds an object (it is given lParam to read the creation data), messages
  // get default handling.
  auto* self = WindowObject<FakeChatWindows>(window, message, lParam);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(window, message, wParam, lParam);
}

LRESULT FakeChatWindows::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The registered message number is known only at run time, so it is checked here rather than as
  // a case of the switch.
  if (message == getObjectMessage_ && IsClass(window, browserClass_)) {
    return AnswerGetObject(window, wParam);
  }
  switch (message) {
    case WM_SETTEXT:
      if (IsClass(window, kInputBoxClass)) {
        // The window keeps the text as its window text, as an edit control would.
        const LRESULT stored = DefWindowProcW(window, message, wParam, lParam);
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        if (listener_) listener_->OnInputText(window, text ? Text(text) : Text());
        // A new text drops the old selection, so EM_GETSEL gives 0,0 until it is set again.
        selections_.erase(window);
        // Posting rather than sleeping lets the sender of WM_SETTEXT return at once; the sleep
        // runs later on the window thread, and an Enter posted meanwhile waits behind it.
        if (stallMs_) PostMessageW(window, kStallMessage, 0, 0);
        return stored;
      }
      break;
    case kStallMessage:
      if (IsClass(window, kInputBoxClass)) {
        Sleep(stallMs_);
        return 0;
      }
      break;
    case EM_SETSEL:
      if (IsClass(window, kInputBoxClass)) {
        const auto length = static_cast<DWORD>(GetWindowTextLengthW(window));
        // A negative or past-the-end position becomes the text's end: with 5 characters,
        // EM_SETSEL(2, -1) stores (2, 5).
        const auto clamp = [length](LPARAM at) {
          return at < 0 || static_cast<DWORD>(at) > length ? length : static_cast<DWORD>(at);
        };
        selections_[window] = {clamp(static_cast<LPARAM>(wParam)), clamp(lParam)};
        return 0;
      }
      break;
    case EM_GETSEL:
      if (IsClass(window, kInputBoxClass)) {
        const auto it = selections_.find(window);
        const auto [start, end] =
            it == selections_.end() ? std::pair<DWORD, DWORD>{0, 0} : it->second;
        return MAKELRESULT(start, end);
      }
      break;
    case WM_KEYDOWN:
      // Only Enter sent to the frame itself triggers a send; a WM_KEYDOWN sent to an input box
      // gets default handling.
      if (wParam == VK_RETURN && IsClass(window, kFrameClass)) {
        SendInputBoxes(window);
        return 0;
      }
      break;
    case WM_DESTROY:
      // Every window made here passes through this case, so erasing by handle drops a browser's
      // page or a box's selection, whichever the window was; the listener is told before the page
      // goes.
      if (IsClass(window, kFrameClass) && listener_) listener_->OnFrameClosed(window);
      pages_.erase(window);
      selections_.erase(window);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// An unreadable page answers 0, with no object. Otherwise one document serves the page until
// Reload. It holds only a weak pointer to the page and reads in this order: page gone or
// unreadable gives failure, then the frozen text, then source, then text.
LRESULT FakeChatWindows::AnswerGetObject(HWND browser, WPARAM wParam) {
  Page& shown = *PageOf(browser);
  if (shown.unreadable) return 0;
  if (!shown.document) {
    const std::weak_ptr<Page> page = PageOf(browser);
    shown.frozen = std::make_shared<std::optional<Text>>();
    shown.document = MakeFakeHtmlDocument(
        [page, frozen = shown.frozen]() -> std::optional<Text> {
          const std::shared_ptr<Page> now = page.lock();
          if (!now || now->unreadable) return std::nullopt;
          if (*frozen) return **frozen;
          return now->source ? now->source() : now->text;
        },
        calls_);
  }
  // This counts every answer, including repeats of the same document.
  ++calls_->handedOut;
  return LresultFromObject(documentIid_, wParam, shown.document.get());
}

// Fills the old document's frozen text with what it shows now, then drops it, so the next
// WM_HTML_GETOBJECT makes a new live document; before any document was handed out, frozen is null
// and nothing is frozen.
void FakeChatWindows::Reload(HWND browser) {
  Page& page = *PageOf(browser);
  if (page.frozen) *page.frozen = page.source ? page.source() : page.text;
  page.document = {};
  page.frozen.reset();
}

void FakeChatWindows::SetHistoryReadable(HWND browser, bool readable) {
  PageOf(browser)->unreadable = !readable;
}

void FakeChatWindows::SendInputBoxes(HWND frame) {
  struct Walk {
    std::vector<std::pair<HWND, Text>> sent;
  } walk;
  // EnumChildWindows visits all descendants, so boxes in every pane are found; empty boxes are
  // neither emptied nor listed.
  EnumChildWindows(
      frame,
      [](HWND child, LPARAM data) -> BOOL {
        if (!IsClass(child, kInputBoxClass)) return TRUE;
        Text text = TextOf(child);
        if (text.empty()) return TRUE;
        // Emptied without a WM_SETTEXT of ours, so that it is not taken for a new text.
        DefWindowProcW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        reinterpret_cast<Walk*>(data)->sent.emplace_back(child, std::move(text));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  // The listener is called even when no box had text, with an empty list.
  if (listener_) listener_->OnEnter(frame, walk.sent);
}

}  // namespace ssz
