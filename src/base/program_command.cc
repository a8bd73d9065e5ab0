/*
 * Rewrites a command line so that its program is a full, quoted path. The program is the quoted
 * first word, else the first ".exe" that ends a word, else the first word. A bare name is placed
 * in systemFolder. A cmd.exe "/c" tail goes through the same function and is quoted once more.
 */
#include "base/program_command.h"

#include <algorithm>

namespace ssz {
namespace {

// Only ASCII letters are folded, which is enough for ".exe", "cmd.exe" and " /c ".
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

bool SameIgnoringCase(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Where the first ".exe" that ends a word ends, or npos.
size_t EndOfExe(TextView line) {
  constexpr TextView kExe = u".exe";
  for (size_t at = 0; at + kExe.size() <= line.size(); ++at) {
    const size_t end = at + kExe.size();
    // The match must be followed by a blank or the end. So "C:\Program Files\x.exe -a" ends after
    // "x.exe", though the path holds a blank, while "a.exefile" gives no match.
    if (SameIgnoringCase(line.substr(at, kExe.size()), kExe) &&
        (end == line.size() || line[end] == u' '))
      return end;
  }
  return TextView::npos;
}

Text Quoted(TextView text) { return u"\"" + Text(text) + u"\""; }

}  // namespace

std::optional<ProgramCommand> QualifiedCommand(TextView line, TextView systemFolder) {
  const size_t start = line.find_first_not_of(u' ');
  if (start == TextView::npos) return std::nullopt;
  line.remove_prefix(start);
  TextView program;
  TextView rest;
  if (line[0] == u'"') {
    const size_t close = line.find(u'"', 1);
    if (close == TextView::npos) return std::nullopt;
    program = line.substr(1, close - 1);
    rest = line.substr(close + 1);
  } else {
    size_t end = EndOfExe(line);
    // find gives npos when there is no blank, and min turns that into the whole line.
    if (end == TextView::npos) end = std::min(line.find(u' '), line.size());
    program = line.substr(0, end);
    rest = line.substr(end);
  }
  if (program.empty()) return std::nullopt;

  ProgramCommand command;
  // Any backslash, slash or colon counts as a folder, so such a program is kept as given.
  const bool bare = program.find_first_of(u"\\/:") == TextView::npos;
  command.application = bare ? Text(systemFolder) + u"\\" + Text(program) : Text(program);
  command.commandLine = Quoted(command.application);

  constexpr TextView kRun = u" /c ";
  const size_t slash = command.application.find_last_of(u"\\/");
  const TextView name = TextView(command.application).substr(slash == Text::npos ? 0 : slash + 1);
  // The check needs rest to be longer than " /c ", so that something follows it. Example: "cmd.exe
  // /c Shutdown.exe -s" with system folder S becomes "S\cmd.exe" /c ""S\Shutdown.exe" -s".
  if (SameIgnoringCase(name, u"cmd.exe") && rest.size() > kRun.size() &&
      SameIgnoringCase(rest.substr(0, kRun.size()), kRun)) {
    if (auto inner = QualifiedCommand(rest.substr(kRun.size()), systemFolder)) {
      command.commandLine += Text(rest.substr(0, kRun.size())) + Quoted(inner->commandLine);
      return command;
    }
  }
  // When the text after "/c" names no program, the rest is passed on unchanged.
  command.commandLine += rest;
  return command;
}

}  // namespace ssz
