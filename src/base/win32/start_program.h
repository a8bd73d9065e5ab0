// Starting another program by its full path (base/program_command.h builds the command).
#pragma once

#include "base/program_command.h"

namespace ssz {

// The system folder (GetSystemDirectoryW), where cmd.exe, notepad.exe and shutdown.exe are.
Text SystemFolder();

// Starts `command.application` with `command.commandLine`, its window shown as `showCommand`
// (SW_SHOWNORMAL, SW_SHOWMINIMIZED, …); does not wait for it. False when it did not start.
bool LaunchProgram(const ProgramCommand& command, int showCommand);

}  // namespace ssz
