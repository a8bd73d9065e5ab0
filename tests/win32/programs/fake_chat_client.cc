// A chat client conversation in a process of its own, for the tests of cross-process access:
//   fake_chat_client --title T [--history FILE] [--log FILE] [--panes N]
//                    [--browser-class NAME] [--hang NAME] [--grow-ms N] [--stall-ms N]
// shows one conversation window titled T whose history document shows the UTF-8 text of
// FILE, records what its input boxes receive and send into the log FILE (see
// ChatWindowsLog), and ends when its window closes. With --hang, a message kHangMessage
// posted to the window makes the whole process stop answering: it sets the event
// "NAME.hanging" and then waits (at most 60 s) for the event "NAME.release". With
// --grow-ms, a message is added to the history every N ms, as in a busy conversation. With
// --stall-ms, the window thread is busy for N ms after each text set into an input box.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/win32/scoped.h"
#include "chatwindows/chat_windows.h"
#include "chatwindows/chat_windows_log.h"

namespace {

constexpr UINT kHangMessage = WM_APP + 1;

struct Options {
  std::wstring title, history, log, browserClass = ssz::kBrowserClass, hang;
  int panes = 1;
  int growMs = 0;
  int stallMs = 0;
};

Options ParseArguments() {
  Options options;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i + 1 < count; i += 2) {
    const std::wstring name = args[i], value = args[i + 1];
    if (name == L"--title") options.title = value;
    if (name == L"--history") options.history = value;
    if (name == L"--log") options.log = value;
    if (name == L"--panes") options.panes = _wtoi(value.c_str());
    if (name == L"--browser-class") options.browserClass = value;
    if (name == L"--hang") options.hang = value;
    if (name == L"--grow-ms") options.growMs = _wtoi(value.c_str());
    if (name == L"--stall-ms") options.stallMs = _wtoi(value.c_str());
  }
  LocalFree(args);
  return options;
}

ssz::Text ReadUtf8File(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return ssz::FromUtf8(content.str());
}

class QuitOnClose : public ssz::ChatWindowsLog {
 public:
  using ChatWindowsLog::ChatWindowsLog;
  void OnFrameClosed(HWND frame) override {
    ChatWindowsLog::OnFrameClosed(frame);
    PostQuitMessage(0);
  }
};

void Hang(const std::wstring& name) {
  ssz::UniqueHandle hanging(OpenEventW(EVENT_MODIFY_STATE, FALSE, (name + L".hanging").c_str()));
  ssz::UniqueHandle release(OpenEventW(SYNCHRONIZE, FALSE, (name + L".release").c_str()));
  if (hanging) SetEvent(hanging.get());
  if (release) WaitForSingleObject(release.get(), 60000);
}

}  // namespace

int main() {
  const ssz::ComInit com;
  const Options options = ParseArguments();
  QuitOnClose log(options.log);
  ssz::FakeChatWindows windows(&log, options.browserClass.c_str());
  windows.StallAfterText(static_cast<DWORD>(options.stallMs));
  const ssz::FakeConversation conversation = windows.CreateConversation(
      ssz::Text(options.title.begin(), options.title.end()), options.panes);
  log.NameBoxes(conversation);
  ssz::Text history;
  if (!options.history.empty()) history = ReadUtf8File(options.history);
  windows.SetHistory(conversation.browser, history);
  if (options.growMs > 0) SetTimer(nullptr, 0, static_cast<UINT>(options.growMs), nullptr);
  MSG msg;
  int grown = 0;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      history += u"\r\nbuyer_a (10:00:00):\r\nmessage " + ssz::FromUtf8(std::to_string(++grown));
      windows.SetHistory(conversation.browser, history);
      continue;
    }
    if (msg.message == kHangMessage && msg.hwnd == conversation.frame) {
      Hang(options.hang);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
