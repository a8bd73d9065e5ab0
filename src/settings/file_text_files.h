// TextFiles over the standard library's files, texts in the ANSI code page.
#pragma once

#include "settings/text_files.h"

namespace ssz {

class FileTextFiles : public TextFiles {
 public:
  // Names are taken relative to `folder` (empty: the process's current folder).
  explicit FileTextFiles(Text folder = {}) : folder_(std::move(folder)) {}
  std::optional<Text> ReadAll(TextView name) override;
  bool AppendLine(TextView name, TextView line) override;
  bool WriteAll(TextView name, TextView text) override;

 private:
  Text folder_;
};

}  // namespace ssz
