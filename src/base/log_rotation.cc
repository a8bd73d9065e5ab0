/*
 * Write opens the sink at its first call and gathers the lines into one buffer, which it appends
 * in a single call. Whenever the next line would push the file past maxFileBytes_, it rotates. Any
 * sink failure sets stopped_ for good.
 */
#include "base/log_rotation.h"

namespace ssz {

bool RotatingLog::Write(const std::vector<std::string>& lines) {
  if (stopped_) return false;
  if (!size_) {
    size_ = sink_.Open();
    if (!size_) return Stop();
  }
  // Lines are gathered and appended together, up to the size at which the file turns.
  std::string pending;
  for (const std::string& line : lines) {
    // The mark goes only at the start of an empty file; a rotated file gets it below.
    const bool fileEmpty = *size_ + pending.size() == 0;
    std::string add = fileEmpty ? std::string(kByteOrderMark) : std::string();
    add += line;
    add += kLineEnd;
    // A line is never split. A single line larger than the limit still goes whole into an empty
    // file.
    if (!fileEmpty && *size_ + pending.size() + add.size() > maxFileBytes_) {
      if (!Append(pending)) return false;
      if (!sink_.Rotate()) return Stop();
      *size_ = 0;
      add.insert(0, kByteOrderMark);
    }
    pending += add;
  }
  return Append(pending);
}

bool RotatingLog::Append(std::string& pending) {
  if (pending.empty()) return true;
  if (!sink_.Append(pending)) return Stop();
  *size_ += pending.size();
  pending.clear();
  return true;
}

}  // namespace ssz
