// The control channel's files: a commands file that another process appends lines to, and
// logs that the simulator appends lines to. Each access opens the file anew with full
// sharing, so the other process can write, read or remove it at any time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "chatsim/line_feed.h"

namespace ssz {

class CommandFile {
 public:
  explicit CommandFile(std::wstring path) : path_(std::move(path)) {}
  // The complete lines appended since the last call (none when the file is missing). A
  // file that got shorter is read again from its start.
  std::vector<Text> NewLines();

 private:
  std::wstring path_;
  uint64_t offset_ = 0;
  LineFeed feed_;
};

class LogFile {
 public:
  explicit LogFile(std::wstring path) : path_(std::move(path)) {}
  bool enabled() const { return !path_.empty(); }
  // Appends `line` in UTF-8 and LF; false when nothing could be written.
  bool Append(TextView line);

 private:
  std::wstring path_;
};

}  // namespace ssz
