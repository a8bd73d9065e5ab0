// The diagnostic log seam: what the programs found and what went wrong, for whoever must
// find out why nothing reaches the phone. It never holds a buyer's or the phone's text (only
// its length and conversation number), nor a secret; writing it never blocks, slows or fails
// the caller.
#pragma once

#include <string_view>

namespace ssz {

class DiagnosticLog {
 public:
  virtual ~DiagnosticLog() = default;
  // Something that happened: a start, a state change, a page load. One line, UTF-8.
  virtual void Note(std::string_view line) = 0;
  // A failure of a named cause (for example "history:no-browser"): the first one is written;
  // repeats of the same cause are counted and summed up in one later line
  // ("… 57 more times since 10:02") instead of being written again.
  virtual void Failure(std::string_view cause, std::string_view line) = 0;
  // Writes the counted repeats and what waits to be written, before the program ends
  // (waiting a short, bounded time at most).
  virtual void Flush() {}
};

// The program's log: one that writes nothing until a program installs its own.
DiagnosticLog& Diagnostics();
// Installs the program's log (nullptr: back to the silent one). The caller keeps ownership
// and installs nullptr before the log is destroyed.
void InstallDiagnostics(DiagnosticLog* log);

}  // namespace ssz
