// The command lines of the programs that relayhost starts, made safe to hand to the system:
// each program named by its full path, in quotes, so that neither a folder with blanks
// ("C:\Program Files\…" runs "C:\Program.exe" when unquoted) nor the search order (the
// current folder first) can start another program in its place.
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

struct ProgramCommand {
  Text application;  // the program's full path
  Text commandLine;  // the same path in quotes, then the arguments
  bool operator==(const ProgramCommand&) const = default;
};

// Turns a command line as the programs write it ("notepad.exe 来访登记.txt",
// "cmd.exe /c Shutdown.exe -s -t 60", "C:\Program Files\Internet Explorer\iexplore.exe URL")
// into a ProgramCommand. The program is the quoted first word, else everything up to the
// first ".exe" that ends a word (a full path may hold blanks), else the first word. A bare
// name (no folder) is a program of the system folder `systemFolder`. The program that
// cmd.exe runs after "/c" is named the same way, inside the outer quotes that cmd.exe takes
// off. Nothing when the line names no program.
std::optional<ProgramCommand> QualifiedCommand(TextView line, TextView systemFolder);

}  // namespace ssz
