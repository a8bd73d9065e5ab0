// A diagnostic log for tests: installed for its life, it keeps every line, failures as
// "<cause>: <line>" once per cause (repeats only counted), as the program's log writes them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostic_log.h"

namespace ssz::testing {

class RecordingDiagnostics : public DiagnosticLog {
 public:
  RecordingDiagnostics() { InstallDiagnostics(this); }
  ~RecordingDiagnostics() override { InstallDiagnostics(nullptr); }
  RecordingDiagnostics(const RecordingDiagnostics&) = delete;
  RecordingDiagnostics& operator=(const RecordingDiagnostics&) = delete;

  void Note(std::string_view line) override { lines.emplace_back(line); }
  void Failure(std::string_view cause, std::string_view line) override {
    if (repeats[std::string(cause)]++ == 0)
      lines.push_back(std::string(cause) + ": " + std::string(line));
  }

  std::vector<std::string> lines;
  std::map<std::string, int> repeats;  // failures by cause, the first one included
};

}  // namespace ssz::testing
