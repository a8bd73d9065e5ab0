/*
 * Callers format lines under a shared mutex and append them to a bounded queue. A writer thread,
 * started in the constructor, swaps out the whole queue and writes it through RotatingLog with the
 * mutex released. Shared is owned by both the log and the thread, so a detached writer keeps it
 * alive. `wake` tells the writer there is work or closing has begun; `idle` tells Flush and the
 * destructor that a batch ended or the writer finished. The first failed write sets stopped; then
 * the queue is dropped and new lines are ignored.
 */
#include "base/queued_log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/log_lines.h"

namespace ssz {

struct QueuedLog::Shared {
  Shared(std::unique_ptr<LogSink> s, uint64_t maxFileBytes)
      : sink(std::move(s)), file(*sink, maxFileBytes) {}

  // Queues the lines that fit (the caller holds `mutex`).
  void Queue(const LocalTime& now, std::vector<std::string>& fresh) {
    if (stopped) return;
    for (std::string& line : fresh) {
      // A line that would pass kMaxQueuedBytes is only counted. The next line that fits is
      // preceded by one note giving that count.
      if (queuedBytes + line.size() > kMaxQueuedBytes) {
        ++leftOut;
        continue;
      }
      if (leftOut > 0) {
        std::vector<std::string> told;
        lines.Note(
            now, "… " + std::to_string(leftOut) + " lines left out here: the log could not keep up",
            told);
        // Note appends exactly one line, so front() is that note.
        queuedBytes += told.front().size();
        queue.push_back(std::move(told.front()));
        leftOut = 0;
      }
      queuedBytes += line.size();
      queue.push_back(std::move(line));
    }
    wake.notify_one();
  }

  // Whether what was queued has been written (or never will be).
  bool Settled() const { return (queue.empty() && !writing) || stopped || finished; }

  static void WriterMain(std::shared_ptr<Shared> self) {
    Shared& s = *self;
    std::unique_lock lock(s.mutex);
    for (;;) {
      // Lines still queued when closing is set are written before the loop ends.
      s.wake.wait(lock, [&] { return !s.queue.empty() || s.closing; });
      if (s.queue.empty()) break;
      std::vector<std::string> batch;
      // Swapping out the queue leaves callers an empty vector to fill while this batch is written.
      batch.swap(s.queue);
      s.queuedBytes = 0;
      s.writing = true;
      // The mutex is released while writing, so a slow disk blocks only this thread; `file` is
      // used by no other thread.
      lock.unlock();
      const bool written = s.file.Write(batch);
      lock.lock();
      s.writing = false;
      if (!written) {
        // stopped is atomic, so Note and Failure can read it without taking the mutex.
        s.stopped = true;
        s.queue.clear();
        s.queuedBytes = 0;
      }
      s.idle.notify_all();
    }
    s.finished = true;
    s.idle.notify_all();
  }

  std::unique_ptr<LogSink> sink;
  RotatingLog file;  // the writer thread's alone

  std::mutex mutex;  // guards everything below
  std::condition_variable wake, idle;
  LogLines lines;
  std::vector<std::string> queue;
  size_t queuedBytes = 0;
  uint64_t leftOut = 0;
  bool writing = false, closing = false, finished = false;
  std::atomic<bool> stopped{false};
};

QueuedLog::QueuedLog(const Clock& clock, std::unique_ptr<LogSink> sink, uint64_t maxFileBytes)
    : clock_(clock), shared_(std::make_shared<Shared>(std::move(sink), maxFileBytes)) {
  // The thread holds its own copy of shared_, so Shared outlives this object if the writer is
  // detached.
  writer_ = std::thread(&Shared::WriterMain, shared_);
}

QueuedLog::~QueuedLog() {
  // Flush queues the repeat counts first, so they are written before closing.
  Flush();
  std::unique_lock lock(shared_->mutex);
  shared_->closing = true;
  shared_->wake.notify_one();
  // The wait gives up after kFlushWaitMs. The writer is then detached rather than joined, so the
  // destructor does not block on the disk.
  const bool finished = shared_->idle.wait_for(lock, std::chrono::milliseconds(kFlushWaitMs),
                                               [&] { return shared_->finished; });
  lock.unlock();
  // A writer held up by the disk is left to finish on its own: it owns what it uses.
  if (finished)
    writer_.join();
  else
    writer_.detach();
}

void QueuedLog::Note(std::string_view line) {
  // This check takes no lock; Queue checks stopped again under the lock.
  if (shared_->stopped) return;
  std::vector<std::string> out;
  std::lock_guard lock(shared_->mutex);
  // The clock is read under the lock, so the time stamps follow queue order.
  const LocalTime now = clock_.Now();
  shared_->lines.Note(now, line, out);
  shared_->Queue(now, out);
}

void QueuedLog::Failure(std::string_view cause, std::string_view line) {
  if (shared_->stopped) return;
  std::vector<std::string> out;
  std::lock_guard lock(shared_->mutex);
  const LocalTime now = clock_.Now();
  shared_->lines.Failure(now, cause, line, out);
  shared_->Queue(now, out);
}

void QueuedLog::Flush() {
  std::unique_lock lock(shared_->mutex);
  std::vector<std::string> out;
  const LocalTime now = clock_.Now();
  shared_->lines.Summaries(now, out);
  shared_->Queue(now, out);
  // Returns after kFlushWaitMs even when the writer has not settled.
  shared_->idle.wait_for(lock, std::chrono::milliseconds(kFlushWaitMs),
                         [&] { return shared_->Settled(); });
}

bool QueuedLog::stopped() const { return shared_->stopped; }

}  // namespace ssz
