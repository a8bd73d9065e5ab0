// StatusLog: the running page's activity text, newest line first.
#pragma once

#include <cstddef>
#include <functional>

#include "base/clock.h"
#include "base/text.h"

namespace ssz {

class StatusLog {
 public:
  // The label shows about fifteen lines; older lines are dropped beyond this many, so a
  // day-long run neither grows without bound nor copies an ever longer text on every line.
  static constexpr size_t kMaxLines = 500;

  explicit StatusLog(const Clock& clock) : clock_(clock) {}
  // Replaces the whole log with the start line (time + " 程序开始运行" + CR LF).
  void Start();
  // AddStatus: puts the time, `text` (which begins with a blank) and CR LF on top.
  void Add(TextView text);
  const Text& text() const { return text_; }
  // Called after every change (the window redraws its label).
  void OnChange(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  void Changed();

  const Clock& clock_;
  Text text_;
  size_t lines_ = 0;
  std::function<void()> listener_;
};

}  // namespace ssz
