// The diagnostic log's files on Windows: where they are, what a line looks like on disk, the
// pair of bounded files, and a folder that cannot be written.
#include "base/win32/log_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/memory_log.h"
#include "base/diagnostic_log.h"
#include "base/log_rotation.h"
#include "base/program_version.h"
#include "base/queued_log.h"
#include "base/text.h"
#include "base/win32/scoped.h"
#include "base/win32/wide_string.h"
#include "settings/win32/win32_profile.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

namespace fs = std::filesystem;
using win32test::FixedClock;
using win32test::TempPath;


std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A program folder of its own, with a Chinese name and a blank, removed at the end.
class LogFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TempPath(L"随身掌柜 日志");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path Logs() const { return fs::path(folder_) / L"logs"; }

  std::wstring folder_;
};

TEST_F(LogFolderTest, AProgramsLogStandsBesideSetupIniInUtf8FromStartToEnd) {
  {
    ProgramLog log(folder_, L"改价");
    Diagnostics().Note("订单 cycle waits");
    Diagnostics().Failure("page:load", "load failed");
    Diagnostics().Failure("page:load", "load failed");
  }
  const std::string file = ReadBytes(Logs() / L"改价.log");
  ASSERT_EQ(file.substr(0, 3), RotatingLog::kByteOrderMark);
  std::vector<std::string> lines;
  for (size_t start = 3; start < file.size();) {
    const size_t end = file.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(file.substr(start + 20, end - start - 20));  // after the time stamp
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 5u);
  const std::string start = "改价 " + std::string(ProgramVersion()) + " starts: Windows ";
  EXPECT_EQ(lines[0].substr(0, start.size()), start);
  EXPECT_NE(lines[0].find("code page 936"), std::string::npos);
  EXPECT_NE(
      lines[0].find("; folder " + ToUtf8(TextView(reinterpret_cast<const char16_t*>(folder_.data()),
                                                  folder_.size()))),
      std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1], "订单 cycle waits");
  EXPECT_EQ(lines[2], "[page:load] load failed");
  EXPECT_EQ(lines[3], "[page:load] … 1 more time since " + file.substr(3 + 11, 5));
  EXPECT_EQ(lines[4], "改价 ends");
  // Uninstalled at the end: the program's later lines go nowhere.
  Diagnostics().Note("after the end");
  EXPECT_EQ(ReadBytes(Logs() / L"改价.log"), file);
}

TEST_F(LogFolderTest, TheFilesTurnAtTheirBoundAndTwoAreKept) {
  {
    FixedClock clock(LocalTime{2024, 5, 20, 10, 0, 0});
    QueuedLog log(clock, std::make_unique<LogFileSink>(Logs().wstring(), L"relayhost"), 400);
    for (int i = 0; i < 100; ++i) {
      log.Note("line " + std::to_string(i));
      if (i % 10 == 9) log.Flush();  // several batches, each turning the file where it must
    }
  }
  const std::string current = ReadBytes(Logs() / L"relayhost.log");
  const std::string old = ReadBytes(Logs() / L"relayhost.1.log");
  EXPECT_LE(current.size(), 400u);
  EXPECT_GT(old.size(), 400u - 40);
  EXPECT_LE(old.size(), 400u);
  EXPECT_NE(current.find("line 99\r\n"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(Logs()), fs::directory_iterator()), 2);
}

TEST_F(LogFolderTest, AFolderThatCannotBeWrittenLeavesNoLogAndTheProgramGoesOn) {
  // A file where the logs folder should be: no folder can be made and no file opened in it
  // (the tests run as root, whom a read-only folder would not stop).
  { std::ofstream(Logs()) << "not a folder"; }
  ProgramLog log(folder_, L"relayhost");
  for (int i = 0; i < 10000; ++i) Diagnostics().Failure("window:alpha", "failed");
  Diagnostics().Note("still going");
  log.log().Flush();
  EXPECT_TRUE(log.log().stopped());
  EXPECT_EQ(ReadBytes(Logs()), "not a folder");
}

// setup.ini's faults leave a line that names them, with the system's error text.
TEST_F(LogFolderTest, SettingsFaultsAreLoggedWithTheirCause) {
  testing::RecordingLog log;
  testing::InstalledLog installed(log);
  Win32Profile profile;
  const std::wstring ini = folder_ + L"\\setup.ini";
  const Text iniPath(ini.begin(), ini.end());

  // A folder that is not there: the write fails (error 3, the path was not found).
  EXPECT_FALSE(profile.WriteString("option", "QQ", "12345", Text(iniPath) + u".missing\\x.ini"));
  // Another program holds the file's lock past the wait: the write goes on without it.
  struct Holder {
    std::wstring name;
    UniqueHandle taken{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  } holder{WideString(ProfileMutexName(iniPath))};
  UniqueHandle thread(CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        auto& h = *static_cast<Holder*>(p);
        UniqueHandle mutex(CreateMutexW(nullptr, TRUE, h.name.c_str()));  // owned at once
        SetEvent(h.taken.get());
        WaitForSingleObject(h.done.get(), INFINITE);
        ReleaseMutex(mutex.get());
        return 0;
      },
      &holder, 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(holder.taken.get(), 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(profile.WriteString("option", "QQ", "12345", iniPath));
  SetEvent(holder.done.get());
  WaitForSingleObject(thread.get(), INFINITE);

  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("[settings:write] WritePrivateProfileStringA of ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("failed: error 3"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1],
            "[settings:lock-timeout] setup.ini's lock was held by another program for 5000 ms: "
            "the call went on without it");
  for (const std::string& line : lines) EXPECT_EQ(line.find("12345"), std::string::npos);
}

}  // namespace
}  // namespace ssz
