// The diagnostic log's files on Windows: "logs\<name>.log" beside setup.ini, and the one
// before it, "logs\<name>.1.log".
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/log_rotation.h"
#include "base/queued_log.h"
#include "base/win32/scoped.h"

namespace ssz {

class LogFileSink final : public LogSink {
 public:
  // `folder`: the logs folder, created at Open when missing.
  LogFileSink(std::wstring folder, const std::wstring& name);
  std::optional<uint64_t> Open() override;
  bool Append(std::string_view bytes) override;
  bool Rotate() override;

 private:
  std::wstring folder_, current_, old_;
  UniqueHandle file_;
};

// The log of one program run, installed as the program's Diagnostics() while it lives. It
// starts with the start line (program, version, system, folder) and ends with an end line.
class ProgramLog {
 public:
  // `name`: "relayhost" or "改价", the files' name and the start line's first word.
  ProgramLog(const std::wstring& programFolder, const std::wstring& name);
  ~ProgramLog();
  ProgramLog(const ProgramLog&) = delete;
  ProgramLog& operator=(const ProgramLog&) = delete;

  QueuedLog& log() { return *log_; }

 private:
  std::string name_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<QueuedLog> log_;
};

// The logs folder of a program folder.
std::wstring LogFolder(const std::wstring& programFolder);

}  // namespace ssz
