// setup.ini and the text files in memory, for tests of the code that uses them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "settings/text_files.h"

namespace ssz::testing {

// Every read and write is recorded as "R key" / "W key=value".
class MemorySettings : public SettingsFile {
 public:
  Text Read(TextView key) override {
    log.push_back("R " + ToUtf8(key));
    const auto it = values.find(Text(key));
    return it == values.end() ? Text() : it->second;
  }
  bool Write(TextView key, TextView value) override {
    log.push_back("W " + ToUtf8(key) + "=" + ToUtf8(value));
    values[Text(key)] = Text(value);
    return true;
  }
  std::map<Text, Text> values;
  std::vector<std::string> log;
};

class MemoryTextFiles : public TextFiles {
 public:
  std::optional<Text> ReadAll(TextView name) override {
    const auto it = files.find(Text(name));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool AppendLine(TextView name, TextView line) override {
    if (appendFails) return false;
    files[Text(name)] += Text(line) + u"\r\n";
    return true;
  }
  bool WriteAll(TextView name, TextView text) override {
    files[Text(name)] = Text(text);
    return true;
  }
  std::map<Text, Text> files;
  bool appendFails = false;  // a read-only folder: nothing can be appended
};

}  // namespace ssz::testing
