// Plain text files in the ANSI code page: the two books, the visitor log, the relay's journal.
#pragma once

#include <optional>

#include "base/text.h"

namespace ssz {

class TextFiles {
 public:
  virtual ~TextFiles() = default;
  // The whole content of the file, decoded; nullopt when it cannot be opened.
  virtual std::optional<Text> ReadAll(TextView name) = 0;
  // Appends `line` and CR LF, creating the file when missing; false when nothing was written.
  virtual bool AppendLine(TextView name, TextView line) = 0;
  // Replaces the whole content of the file (creating it); false when nothing was written.
  virtual bool WriteAll(TextView name, TextView text) = 0;
};

}  // namespace ssz
