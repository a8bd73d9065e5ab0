// In-memory stand-ins for the diagnostic log: a sink whose files are strings (with faults to
// switch on), and a log that keeps every note and failure it is given.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "base/diagnostic_log.h"
#include "base/log_rotation.h"

namespace ssz::testing {

// The files of one log in memory. Shared with the test, which keeps a pointer to it.
class MemoryLogSink : public LogSink {
 public:
  std::optional<uint64_t> Open() override {
    std::lock_guard lock(mutex);
    ++opens;
    if (failOpen) return std::nullopt;
    return current.size();
  }
  bool Append(std::string_view bytes) override {
    std::unique_lock lock(mutex);
    ++appends;
    released.wait(lock, [&] { return !held; });
    if (spaceLeft < bytes.size()) return false;  // a full disk
    spaceLeft -= bytes.size();
    current += bytes;
    return true;
  }
  bool Rotate() override {
    std::lock_guard lock(mutex);
    ++rotations;
    if (failRotate) return false;
    old = std::move(current);
    current.clear();
    return true;
  }
  // Holds every Append until Release (a disk that hangs).
  void Hold() {
    std::lock_guard lock(mutex);
    held = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      held = false;
    }
    released.notify_all();
  }
  std::string Current() {
    std::lock_guard lock(mutex);
    return current;
  }

  std::mutex mutex;
  std::condition_variable released;
  std::string current, old;
  size_t spaceLeft = SIZE_MAX;
  bool failOpen = false, failRotate = false, held = false;
  int opens = 0, appends = 0, rotations = 0;
};

// Keeps what it is told, in order; each failure as "[cause] line".
class RecordingLog : public DiagnosticLog {
 public:
  void Note(std::string_view line) override {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }
  void Failure(std::string_view cause, std::string_view line) override {
    std::lock_guard lock(mutex_);
    lines_.push_back("[" + std::string(cause) + "] " + std::string(line));
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Installs a log for the life of the object.
class InstalledLog {
 public:
  explicit InstalledLog(DiagnosticLog& log) { InstallDiagnostics(&log); }
  ~InstalledLog() { InstallDiagnostics(nullptr); }
  InstalledLog(const InstalledLog&) = delete;
  InstalledLog& operator=(const InstalledLog&) = delete;
};

}  // namespace ssz::testing
