// Where the order cycle's work runs: on a thread of its own, so the window's thread never
// waits for the browser (starting, loading, hung or gone), or on the window's thread itself
// for an engine that must stay there (the WebBrowser control lives in the window). Tasks run
// one at a time in the order given; their results go back to the window as messages.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>

#include "base/win32/scoped.h"

namespace ssz {

class CycleThread {
 public:
  // `ownThread` false: every task runs at once, on the caller's thread.
  explicit CycleThread(bool ownThread);
  // Stop(), then the thread is joined.
  ~CycleThread();
  CycleThread(const CycleThread&) = delete;
  CycleThread& operator=(const CycleThread&) = delete;

  // Queues `task` behind the others (or runs it now without a thread of its own).
  void Post(std::function<void()> task);
  // Drops the tasks not yet begun; the one running finishes, nothing runs after it.
  void Stop();

 private:
  static DWORD WINAPI Main(void* self);
  void Run();

  UniqueHandle thread_;
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
};

}  // namespace ssz
