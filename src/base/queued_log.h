// QueuedLog: the program's diagnostic log. Callers only format a line and queue it; one
// writer thread of its own writes the queue through a RotatingLog, so a slow, full or
// read-only disk never holds up or fails the program: the queue is bounded (lines beyond it
// are counted and left out) and writing stops quietly for good once the files fail.
#pragma once

#include <memory>
#include <thread>

#include "base/clock.h"
#include "base/diagnostic_log.h"
#include "base/log_rotation.h"

namespace ssz {

class QueuedLog final : public DiagnosticLog {
 public:
  // Lines waiting to be written, in bytes; beyond it new lines are left out and counted.
  static constexpr size_t kMaxQueuedBytes = 256 * 1024;
  // How long Flush and the end wait for the writer before they go on without it.
  static constexpr int kFlushWaitMs = 1000;

  // `clock` is read by the callers' threads only; it must outlive the log.
  QueuedLog(const Clock& clock, std::unique_ptr<LogSink> sink,
            uint64_t maxFileBytes = RotatingLog::kMaxFileBytes);
  // Writes the counted repeats and what is queued (waiting at most kFlushWaitMs).
  ~QueuedLog() override;
  QueuedLog(const QueuedLog&) = delete;
  QueuedLog& operator=(const QueuedLog&) = delete;

  void Note(std::string_view line) override;
  void Failure(std::string_view cause, std::string_view line) override;
  void Flush() override;

  // Whether writing has stopped for good (the files could not be opened or written).
  bool stopped() const;

 private:
  struct Shared;

  const Clock& clock_;
  std::shared_ptr<Shared> shared_;  // also owned by the writer thread
  std::thread writer_;
};

}  // namespace ssz
