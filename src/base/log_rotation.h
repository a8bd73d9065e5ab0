// RotatingLog: the log's lines into a bounded pair of files (the current one and the one
// before it), through a LogSink that is the real folder on Windows and memory in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ssz {

// The files of one log. A failing call ends all writing (a full disk, a read-only folder).
class LogSink {
 public:
  virtual ~LogSink() = default;
  // Opens the current file for appending, creating it (and its folder) when missing; its
  // size in bytes, nullopt when it cannot be opened.
  virtual std::optional<uint64_t> Open() = 0;
  // Appends the bytes to the current file; false when they could not all be written.
  virtual bool Append(std::string_view bytes) = 0;
  // The current file becomes the old one (an older one is replaced) and a new, empty current
  // file is opened; false when that failed.
  virtual bool Rotate() = 0;
};

class RotatingLog {
 public:
  // A file is rotated before it would pass this size.
  static constexpr uint64_t kMaxFileBytes = 1024 * 1024;
  // At the start of each new file, so that Notepad reads it as UTF-8.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  static constexpr std::string_view kLineEnd = "\r\n";

  explicit RotatingLog(LogSink& sink, uint64_t maxFileBytes = kMaxFileBytes)
      : sink_(sink), maxFileBytes_(maxFileBytes) {}

  // Writes each line with a line end (the sink is opened at the first call); false once
  // writing has stopped for good, and then nothing is written any more.
  bool Write(const std::vector<std::string>& lines);
  bool stopped() const { return stopped_; }

 private:
  bool Append(std::string& pending);
  bool Stop() {
    stopped_ = true;
    return false;
  }

  LogSink& sink_;
  const uint64_t maxFileBytes_;
  std::optional<uint64_t> size_;  // of the current file, once open
  bool stopped_ = false;
};

}  // namespace ssz
