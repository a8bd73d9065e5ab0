// Programs started by their full path: a folder with blanks does not start the program
// named by its first word, directly or through cmd.exe.
#include "base/win32/start_program.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/win32/win32_waiter.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::TempPath;
using win32test::TestFolder;

// A file that cannot be opened streams nothing, so a missing file reads as "". The wait below
// takes that as meaning the probe has not run yet.
std::string ReadFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LaunchProgram, AFolderWithBlanksRunsTheNamedProgramNotTheOneItsFirstWordNames) {
  // base\probe dir\probe.exe is the program; base\probe.exe is what an unquoted line would
  // run in its place.
  const std::wstring base = TempPath(L"ssz start");
  const std::wstring folder = base + L"\\probe dir";
  std::filesystem::create_directories(folder);
  // trap is the program an unquoted command line would start: base\probe.exe, named by the words
  // before the blank.
  const std::wstring probe = folder + L"\\probe.exe", trap = base + L"\\probe.exe";
  // FALSE lets the copy replace a file left by an earlier run.
  ASSERT_TRUE(CopyFileW((TestFolder() + L"start_probe.exe").c_str(), probe.c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((TestFolder() + L"start_probe.exe").c_str(), trap.c_str(), FALSE));
  const Text program(probe.begin(), probe.end());

  const struct {
    const char* name;
    Text line;
  } cases[] = {
      {"directly", program + u" one two"},
      {"through cmd.exe", u"cmd.exe /c " + program + u" one two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A leftover record would end the wait at once, so it is deleted before each case.
    DeleteFileW((probe + L".ran").c_str());
    const auto command = QualifiedCommand(c.line, SystemFolder());
    ASSERT_TRUE(command.has_value());
    ASSERT_TRUE(LaunchProgram(*command, SW_SHOWMINIMIZED));
    Win32Waiter waiter;
    // The probe runs in its own process, so this waits up to 300 × 100 ms = 30 s for its record.
    for (int i = 0; i < 300 && ReadFile(probe + L".ran").empty(); ++i) waiter.WaitMs(100);
    const std::string ran = ReadFile(probe + L".ran");
    // These checks show that the arguments arrived intact and that the path in the record is the
    // program in "probe dir".
    EXPECT_TRUE(ran.ends_with(" one two")) << ran;
    EXPECT_NE(ran.find("probe dir"), std::string::npos) << ran;
    // The program named by the path's first word never ran.
    EXPECT_FALSE(std::filesystem::exists(trap + L".ran"));
  }
  // A program that cannot be found does not start, and LaunchProgram reports false.
  EXPECT_FALSE(
      LaunchProgram(*QualifiedCommand(u"no-such-program.exe", SystemFolder()), SW_SHOWNORMAL));
  std::error_code ignored;
  std::filesystem::remove_all(base, ignored);
}

TEST(LaunchProgram, TheSystemFolderHoldsThePrograms) {
  for (const wchar_t* name : {L"cmd.exe", L"notepad.exe"}) {
    const Text folder = SystemFolder();
    EXPECT_TRUE(std::filesystem::exists(std::wstring(folder.begin(), folder.end()) + L"\\" + name))
        << name;
  }
}

}  // namespace
}  // namespace ssz
