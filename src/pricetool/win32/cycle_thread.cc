#include "pricetool/win32/cycle_thread.h"

#include <utility>

#include "base/win32/system_error.h"

namespace ssz {

CycleThread::CycleThread(bool ownThread) {
  if (!ownThread) return;
  thread_.reset(CreateThread(nullptr, 0, &Main, this, 0, nullptr));
  if (!thread_) LogLastError("pricetool:cycle-thread", "CreateThread");
}

CycleThread::~CycleThread() {
  Stop();
  if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
}

void CycleThread::Post(std::function<void()> task) {
  if (!thread_) {
    // No thread of its own (or none could be made): the caller's thread does the work.
    if (!stopping_) task();
    return;
  }
  AcquireSRWLockExclusive(&lock_);
  if (!stopping_) tasks_.push_back(std::move(task));
  ReleaseSRWLockExclusive(&lock_);
  WakeConditionVariable(&changed_);
}

void CycleThread::Stop() {
  AcquireSRWLockExclusive(&lock_);
  stopping_ = true;
  tasks_.clear();
  ReleaseSRWLockExclusive(&lock_);
  WakeConditionVariable(&changed_);
}

DWORD WINAPI CycleThread::Main(void* self) {
  // The browser's engine may use COM on this thread.
  ComInit com;
  static_cast<CycleThread*>(self)->Run();
  return 0;
}

void CycleThread::Run() {
  for (;;) {
    AcquireSRWLockExclusive(&lock_);
    while (!stopping_ && tasks_.empty()) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    if (stopping_) {
      ReleaseSRWLockExclusive(&lock_);
      return;
    }
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    ReleaseSRWLockExclusive(&lock_);
    task();
  }
}

}  // namespace ssz
