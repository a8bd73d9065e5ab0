// The control channel's reading side: a file that another process appends lines to is read
// in pieces, and only complete lines are taken, so a line caught half-written waits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace ssz {

class LineFeed {
 public:
  // Takes newly read bytes (UTF-8) and returns the lines they complete, without their
  // CR LF or LF; blank lines are dropped.
  std::vector<Text> Take(std::string_view bytes);

 private:
  std::string pending_;
};

// One line for a log that another process reads line by line: backslash, CR and LF are
// written as "\\", "\r" and "\n", so a text of several lines stays on one line.
Text EscapeLine(TextView text);

}  // namespace ssz
