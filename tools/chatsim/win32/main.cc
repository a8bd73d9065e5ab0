// chatsim.exe: the chat client simulator.
//   chatsim [--scene FILE] [--phone-log FILE] [--chat-log FILE] [--input-log FILE]
//           [--stats-log FILE] [--commands FILE] [--wait-for-relay] [--beside-relayhost]
//           [--demo-desk]
//           [--seller NAME] [--quiet-buyers N] [--history-lines L] [--stall-ms N]
// FILE names are UTF-8 text files. See tools/chatsim/README.md for the scene format and the
// control channel.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/win32/scoped.h"
#include "chatsim/win32/simulator.h"

namespace {

struct Arguments {
  std::wstring scene, phoneLog, chatLog, inputLog, statsLog, commands, seller;
  int quietBuyers = 0, historyLines = 2;
  int stallMs = 0;
  bool waitForRelay = false;
  bool besideRelayhost = false;
  bool demoDesk = false;
  bool ok = true;
};

Arguments Parse() {
  Arguments a;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    const std::wstring name = args[i];
    const bool hasValue = i + 1 < count;
    if (name == L"--wait-for-relay") {
      a.waitForRelay = true;
    } else if (name == L"--beside-relayhost") {
      a.besideRelayhost = true;
    } else if (name == L"--demo-desk") {
      a.demoDesk = true;
    } else if (hasValue && name == L"--scene") {
      a.scene = args[++i];
    } else if (hasValue && name == L"--phone-log") {
      a.phoneLog = args[++i];
    } else if (hasValue && name == L"--chat-log") {
      a.chatLog = args[++i];
    } else if (hasValue && name == L"--input-log") {
      a.inputLog = args[++i];
    } else if (hasValue && name == L"--stats-log") {
      a.statsLog = args[++i];
    } else if (hasValue && name == L"--quiet-buyers") {
      a.quietBuyers = _wtoi(args[++i]);
    } else if (hasValue && name == L"--history-lines") {
      a.historyLines = _wtoi(args[++i]);
    } else if (hasValue && name == L"--commands") {
      a.commands = args[++i];
    } else if (hasValue && name == L"--stall-ms") {
      a.stallMs = _wtoi(args[++i]);
    } else if (hasValue && name == L"--seller") {
      a.seller = args[++i];
    } else {
      std::fprintf(stderr, "chatsim: unknown argument %ls\n", name.c_str());
      a.ok = false;
    }
  }
  LocalFree(args);
  return a;
}

ssz::Text Utf16(const std::wstring& s) { return ssz::Text(s.begin(), s.end()); }

}  // namespace

int main() {
  const Arguments args = Parse();
  if (!args.ok) {
    std::fprintf(
        stderr,
        "usage: chatsim [--scene FILE] [--phone-log FILE] [--chat-log FILE] "
        "[--input-log FILE] [--stats-log FILE] [--commands FILE] [--wait-for-relay] "
        "[--beside-relayhost] [--demo-desk] [--seller NAME] [--quiet-buyers N] [--history-lines L] "
        "[--stall-ms N]\n");
    return 2;
  }
  ssz::SceneParse scene;
  ssz::SimOptions options;
  if (!args.scene.empty()) {
    std::ifstream in(args.scene.c_str(), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "chatsim: cannot read the scene %ls\n", args.scene.c_str());
      return 2;
    }
    std::stringstream content;
    content << in.rdbuf();
    scene = ssz::ParseScene(ssz::FromUtf8(content.str()));
    const size_t slash = args.scene.find_last_of(L"\\/");
    options.sceneName = Utf16(args.scene.substr(slash == std::wstring::npos ? 0 : slash + 1));
  }
  if (!args.seller.empty()) scene.scene.seller = Utf16(args.seller);
  options.phoneLog = args.phoneLog;
  options.chatLog = args.chatLog;
  options.inputLog = args.inputLog;
  options.statsLog = args.statsLog;
  options.quietBuyers = args.quietBuyers;
  options.stallMs = args.stallMs;
  options.historyLines = args.historyLines;
  options.commands = args.commands;
  options.waitForRelay = args.waitForRelay;
  options.besideRelayhost = args.besideRelayhost;
  options.demoDesk = args.demoDesk;

  // The history documents are handed out through COM.
  const ssz::ComInit com;
  ssz::ChatSimulator simulator(std::move(options), std::move(scene));
  if (!simulator.Start()) {
    std::fprintf(stderr, "chatsim: the windows could not be made\n");
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Nothing is left to save (the logs are written line by line), and ending the process
  // takes the windows along at once, where destroying them one by one costs about 2 s each
  // under Wine without a window manager.
  std::fflush(stderr);
  ExitProcess(static_cast<UINT>(msg.wParam));
}
