// Two programs writing setup.ini at once (Win32): two processes each write their own key of
// [option] as fast as they can and read each write back; afterwards the file's other keys
// are checked. A writer uses the platform's bare profile calls or the settings library
// (which takes the file's named mutex around each call).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "settings/setup_ini.h"

namespace ssz::two_writers {

inline constexpr char kSection[] = "option";

// The keys a seller's file holds besides the two being written, with their values.
inline const std::vector<std::pair<std::string, std::string>> kOtherKeys = {
    {"QQ", "12345"},   {"QQnick", "shop"}, {"FX", "13800000000"}, {"FXnick", "me"},
    {"hello_1", "hi"}, {"hello_2", "bye"}, {"outtime", "busy"},   {"Language", "1"},
    {"feixin", "2"},   {"tborder", ""},    {"tbmsg", ""},         {"tbchage", ""},
};

inline std::string ValueOf(const std::string& key, int i) { return key + "_" + std::to_string(i); }

// One writer: `count` writes of `key`, each read back; returns how many read-backs did not
// show the value just written (another process's write put the old file back).
inline int RunWriter(bool library, const std::string& path, const std::string& key, int count) {
  int undone = 0;
  const std::wstring wpath(path.begin(), path.end());
  const std::wstring folder = wpath.substr(0, wpath.find_last_of(L'\\'));
  auto ini = OpenSetupIni(Text(folder.begin(), folder.end()));
  const Text wkey(key.begin(), key.end());
  for (int i = 0; i < count; ++i) {
    const std::string value = ValueOf(key, i);
    std::string back;
    if (library) {
      ini->Write(wkey, Text(value.begin(), value.end()));
      const Text read = ini->Read(wkey);
      back.assign(read.begin(), read.end());
    } else {
      WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), path.c_str());
      char buffer[256] = {};
      GetPrivateProfileStringA(kSection, key.c_str(), "", buffer, sizeof buffer, path.c_str());
      back = buffer;
    }
    if (back != value) ++undone;
  }
  return undone;
}

// A writer's command line: "<program> writer bare|library <path> <key> <count>".
inline bool IsWriterCall(int argc, char** argv) {
  return argc == 6 && std::string(argv[1]) == "writer";
}
inline int RunWriterCall(char** argv) {
  return RunWriter(std::string(argv[2]) == "library", argv[3], argv[4], std::atoi(argv[5]));
}

struct Figures {
  int undone = 0, lost = 0, wrongLast = 0;
  double seconds = 0;
  bool started = true;
};

// Starts `program` twice as a writer ("<program> writer ..."), waits for both, and counts.
inline Figures RunBoth(const std::string& program, bool library, int count) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "ssz_two_writers_" +
                             std::to_string(GetCurrentProcessId()) + (library ? "_lib" : "_bare");
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\setup.ini";
  DeleteFileA(path.c_str());
  for (const auto& [key, value] : kOtherKeys)
    WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), path.c_str());
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());  // flush

  Figures figures;
  const char* keys[2] = {"writer_a", "writer_b"};
  PROCESS_INFORMATION processes[2] = {};
  int started = 0;
  const DWORD start = GetTickCount();
  for (int w = 0; w < 2; ++w) {
    std::string line = "\"" + program + "\" writer " + (library ? "library" : "bare") + " \"" +
                       path + "\" " + keys[w] + " " + std::to_string(count);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &processes[w])) {
      std::printf("cannot start a writer (%lu)\n", GetLastError());
      figures.started = false;
      break;
    }
    ++started;
  }
  for (int w = 0; w < started; ++w) {
    WaitForSingleObject(processes[w].hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(processes[w].hProcess, &code);
    figures.undone += static_cast<int>(code);
    CloseHandle(processes[w].hThread);
    CloseHandle(processes[w].hProcess);
  }
  figures.seconds = (GetTickCount() - start) / 1000.0;
  char buffer[256];
  for (const auto& [key, value] : kOtherKeys) {
    const DWORD n = GetPrivateProfileStringA(kSection, key.c_str(), "\x01", buffer, sizeof buffer,
                                             path.c_str());
    if (std::string(buffer, n) != value) ++figures.lost;
  }
  for (const char* key : keys) {
    GetPrivateProfileStringA(kSection, key, "", buffer, sizeof buffer, path.c_str());
    if (buffer != ValueOf(key, count - 1)) ++figures.wrongLast;
  }
  DeleteFileA(path.c_str());
  RemoveDirectoryA(folder.c_str());
  return figures;
}

// The full path of the running program.
inline std::string ThisProgram() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  return self;
}

}  // namespace ssz::two_writers
