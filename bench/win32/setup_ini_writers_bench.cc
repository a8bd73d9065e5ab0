// Two programs writing setup.ini at once: two processes each write their own key of
// [option] as fast as they can and read it back; afterwards the file's other keys are
// checked. Run once with the platform's bare profile calls and once through the settings
// library (which takes the file's named mutex), printing writes undone and keys lost.
//   setup_ini_writers_bench.exe            both runs (SSZ_INI_BENCH_WRITES: writes each)
//   setup_ini_writers_bench.exe writer bare|library <path> <key> <count>   one writer
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/setup_ini.h"

namespace {

constexpr char kSection[] = "option";

// The keys a seller's file holds besides the two being written, with their values.
const std::vector<std::pair<std::string, std::string>> kOtherKeys = {
    {"QQ", "12345"},   {"QQnick", "shop"}, {"FX", "13800000000"}, {"FXnick", "me"},
    {"hello_1", "hi"}, {"hello_2", "bye"}, {"outtime", "busy"},   {"Language", "1"},
    {"feixin", "2"},   {"tborder", ""},    {"tbmsg", ""},         {"tbchage", ""},
};

std::string ValueOf(const std::string& key, int i) { return key + "_" + std::to_string(i); }

// One writer: `count` writes of `key`, each read back; returns how many read-backs did not
// show the value just written (another process's write put the old file back).
int RunWriter(bool library, const std::string& path, const std::string& key, int count) {
  int undone = 0;
  const std::wstring wpath(path.begin(), path.end());
  const std::wstring folder = wpath.substr(0, wpath.find_last_of(L'\\'));
  auto ini = ssz::OpenSetupIni(ssz::Text(folder.begin(), folder.end()));
  const ssz::Text wkey(key.begin(), key.end());
  for (int i = 0; i < count; ++i) {
    const std::string value = ValueOf(key, i);
    std::string back;
    if (library) {
      ini->Write(wkey, ssz::Text(value.begin(), value.end()));
      const ssz::Text read = ini->Read(wkey);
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

struct Figures {
  int undone = 0, lost = 0, wrongLast = 0;
  double seconds = 0;
};

Figures RunBoth(bool library, int count) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "ssz_ini_bench_" +
                             std::to_string(GetCurrentProcessId()) + (library ? "_lib" : "_bare");
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\setup.ini";
  DeleteFileA(path.c_str());
  for (const auto& [key, value] : kOtherKeys)
    WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), path.c_str());
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());  // flush

  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const char* keys[2] = {"writer_a", "writer_b"};
  PROCESS_INFORMATION processes[2] = {};
  const DWORD start = GetTickCount();
  for (int w = 0; w < 2; ++w) {
    std::string line = std::string("\"") + self + "\" writer " + (library ? "library" : "bare") +
                       " \"" + path + "\" " + keys[w] + " " + std::to_string(count);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &processes[w])) {
      std::printf("cannot start a writer (%lu)\n", GetLastError());
      std::exit(1);
    }
  }
  Figures figures;
  for (auto& process : processes) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    figures.undone += static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "writer")
    return RunWriter(std::string(argv[2]) == "library", argv[3], argv[4], std::atoi(argv[5]));

  const char* env = std::getenv("SSZ_INI_BENCH_WRITES");
  const int count = env && std::atoi(env) > 0 ? std::atoi(env) : 10000;
  std::printf("two processes, %d writes of their own key each, every write read back\n", count);
  int failures = 0;
  for (const bool library : {false, true}) {
    const Figures f = RunBoth(library, count);
    std::printf("%-34s %6d writes undone, %2d other keys lost, %d last values wrong, %.1f s\n",
                library ? "settings library (named mutex):" : "bare profile calls (before):",
                f.undone, f.lost, f.wrongLast, f.seconds);
    if (library) failures = f.undone + f.lost + f.wrongLast;
  }
  return failures == 0 ? 0 : 1;
}
