#include "base/program_command.h"

#include <gtest/gtest.h>

#include "relay/relay_texts.h"
#include "ui/web_links.h"

namespace ssz {
namespace {

constexpr char16_t kSystem[] = u"C:\\Windows\\system32";

TEST(QualifiedCommand, EveryProgramIsNamedByItsFullPathInQuotes) {
  const Text browser = BrowserCommandLine(WebLink::kForum);
  const Text address = WebAddress(WebLink::kForum);
  const struct {
    Text line, system, application, commandLine;
  } cases[] = {
      // Notepad with a book or the visitor log, from the system folder.
      {u"notepad.exe 来访登记.txt", kSystem, u"C:\\Windows\\system32\\notepad.exe",
       u"\"C:\\Windows\\system32\\notepad.exe\" 来访登记.txt"},
      // A system folder with blanks in it.
      {u"notepad.exe 旺旺客服机器人.txt", u"D:\\My Windows\\System32",
       u"D:\\My Windows\\System32\\notepad.exe",
       u"\"D:\\My Windows\\System32\\notepad.exe\" 旺旺客服机器人.txt"},
      // The shutdown: cmd.exe and the program it runs, both from the system folder; the
      // outer quotes are the ones cmd.exe takes off.
      {Text(kShutdownLine), kSystem, u"C:\\Windows\\system32\\cmd.exe",
       u"\"C:\\Windows\\system32\\cmd.exe\" /c "
       u"\"\"C:\\Windows\\system32\\Shutdown.exe\" -s -t 60\""},
      {Text(kCancelShutdownLine), u"C:\\Win dows\\system32", u"C:\\Win dows\\system32\\cmd.exe",
       u"\"C:\\Win dows\\system32\\cmd.exe\" /c \"\"C:\\Win dows\\system32\\Shutdown.exe\" -a\""},
      // The information pages' browser: a full path with blanks, quoted as it is.
      {browser, kSystem, u"C:\\Program Files\\Internet Explorer\\iexplore.exe",
       u"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" " + address},
      // A full path that cmd.exe runs keeps its folder.
      {u"CMD.EXE /C D:\\a b\\run.EXE x y", kSystem, u"C:\\Windows\\system32\\CMD.EXE",
       u"\"C:\\Windows\\system32\\CMD.EXE\" /C \"\"D:\\a b\\run.EXE\" x y\""},
      // Already quoted, and a program alone.
      {u"\"E:\\x y\\z.exe\" --flag", kSystem, u"E:\\x y\\z.exe", u"\"E:\\x y\\z.exe\" --flag"},
      {u"  notepad.exe", kSystem, u"C:\\Windows\\system32\\notepad.exe",
       u"\"C:\\Windows\\system32\\notepad.exe\""},
      // ".exe" inside a word is not the program's end.
      {u"C:\\tools\\a.exe.bak\\b.exe arg", kSystem, u"C:\\tools\\a.exe.bak\\b.exe",
       u"\"C:\\tools\\a.exe.bak\\b.exe\" arg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.line));
    const auto command = QualifiedCommand(c.line, c.system);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(ToUtf8(command->application), ToUtf8(c.application));
    EXPECT_EQ(ToUtf8(command->commandLine), ToUtf8(c.commandLine));
  }
}

TEST(QualifiedCommand, ALineWithoutAProgramGivesNothing) {
  for (const Text line : {u"", u"   ", u"\"unclosed C:\\a.exe", u"\"\" arg"}) {
    EXPECT_FALSE(QualifiedCommand(line, kSystem).has_value()) << ToUtf8(line);
  }
}

}  // namespace
}  // namespace ssz
