// chatsim.exe in a process of its own for the end-to-end tests: its scene, commands file and
// logs in a folder of the test, and the reading of its logs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../win32/win32_test_support.h"
#include "base/text.h"
#include "base/win32/scoped.h"
#include "base/win32/wide_string.h"
#include "base/win32/win32_waiter.h"

namespace ssz::e2e {

inline constexpr char16_t kSeller[] = u"好运小店";

inline std::vector<Text> ReadLines(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::vector<Text> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(FromUtf8(line));
  return lines;
}

inline bool HasLine(const std::vector<Text>& lines, TextView line) {
  for (const Text& l : lines) {
    if (l == line) return true;
  }
  return false;
}

inline std::string Joined(const std::vector<Text>& lines) {
  std::string out;
  for (const Text& l : lines) out += "  " + ToUtf8(l) + "\n";
  return out;
}

// Waits, with this thread's messages running, until `done` holds or `ms` have passed.
inline bool WaitUntil(const std::function<bool()>& done, DWORD ms = 30000) {
  Win32Waiter waiter;
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    waiter.WaitMs(50);
  }
  return true;
}

// chatsim.exe with a scene that only names the seller; quit at the end.
class Simulator {
 public:
  // `more`: further options of chatsim.exe (e.g. "--stall-ms 1500").
  explicit Simulator(const std::wstring& folder, const std::wstring& more = L"")
      : commands_(folder + L"\\commands.txt"),
        phoneLog_(folder + L"\\phone.log"),
        chatLog_(folder + L"\\chat.log"),
        inputLog_(folder + L"\\input.log") {
    const std::wstring scene = folder + L"\\e2e.scene";
    std::ofstream(scene.c_str(), std::ios::binary) << "seller " << ToUtf8(kSeller) << "\n";
    std::wstring exe = win32test::TestFolder() + WideString(FromUtf8(SSZ_CHATSIM_FROM_TESTS));
    for (wchar_t& c : exe) {
      if (c == L'/') c = L'\\';
    }
    std::wstring command = L"\"" + exe + L"\" --scene \"" + scene + L"\" --commands \"" +
                           commands_ + L"\" --phone-log \"" + phoneLog_ + L"\" --chat-log \"" +
                           chatLog_ + L"\" --input-log \"" + inputLog_ + L"\" " + more;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      ADD_FAILURE() << "chatsim.exe did not start (" << GetLastError()
                    << "): " << ToUtf8(Text(exe.begin(), exe.end()));
      return;
    }
    process_.reset(info.hProcess);
    CloseHandle(info.hThread);
    // Ready once the relay conversation is there.
    ready_ = WaitUntil([] { return RelayWindow() != nullptr; });
    EXPECT_TRUE(ready_) << "the simulator's relay conversation did not appear";
  }

  ~Simulator() {
    if (!process_) return;
    Command(u"quit");
    // Messages keep running meanwhile: the simulator's windows may send some to ours as
    // they go.
    if (!WaitUntil([this] { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; },
                   15000)) {
      ADD_FAILURE() << "the simulator did not quit";
      TerminateProcess(process_.get(), 1);
    }
  }

  bool ready() const { return ready_; }
  static HWND RelayWindow() { return Window(Text(u"接线专员 - ") + kSeller); }
  static HWND Window(const Text& title) {
    return FindWindowW(L"StandardFrame", WideString(title).c_str());
  }

  // A buyer's or the phone's action, in the scene's words ("buyer_a: 你好", "phone: ...").
  void Command(TextView line) {
    std::ofstream(commands_.c_str(), std::ios::binary | std::ios::app) << ToUtf8(line) << "\n";
  }
  // "<account>\t<text>" per delivery to the phone.
  std::vector<Text> PhoneLines() const { return ReadLines(phoneLog_); }
  // "<conversation>\t<writer>\t<text>" per message.
  std::vector<Text> ChatLines() const { return ReadLines(chatLog_); }
  // "<tick>\t<set|enter|box>\t<conversation>..." per text set, Enter and look at a box.
  std::vector<Text> InputLines() const { return ReadLines(inputLog_); }
  bool HasChat(TextView conversation, TextView writer, TextView text) const {
    return HasLine(ChatLines(), Text(conversation) + u"\t" + Text(writer) + u"\t" + Text(text));
  }

 private:
  std::wstring commands_, phoneLog_, chatLog_, inputLog_;
  UniqueHandle process_;
  bool ready_ = false;
};

}  // namespace ssz::e2e
