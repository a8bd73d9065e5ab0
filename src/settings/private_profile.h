// The platform's private-profile (ini) functions, and ReadIniValue on top of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/text.h"

namespace ssz {

// Byte-level private-profile access: section, key and value are in the ANSI code page, as
// GetPrivateProfileStringA and WritePrivateProfileStringA take them.
class PrivateProfile {
 public:
  virtual ~PrivateProfile() = default;
  // The length of the file at `path` when it exists with normal attributes (not a folder,
  // not hidden, not a system file); nullopt otherwise.
  virtual std::optional<uint64_t> NormalFileLength(TextView path) = 0;
  // GetPrivateProfileStringA with the default "": copies at most size - 1 bytes of the value
  // and a terminating zero into `buffer`; returns the bytes copied without the zero.
  virtual uint32_t GetString(const std::string& section, const std::string& key, char* buffer,
                             uint32_t size, TextView path) = 0;
  // WritePrivateProfileStringA of one key; creates the file and the section when missing.
  virtual bool WriteString(const std::string& section, const std::string& key,
                           const std::string& value, TextView path) = 0;
  // Keeps other processes' profile calls on the file at `path` waiting while the returned
  // token lives, so that a read of the length and the value, or a write, is never mixed with
  // another program's write. Calls of this process may nest inside it. No token: no lock
  // (an implementation used by one process only).
  virtual std::shared_ptr<void> HoldFile(TextView path) {
    (void)path;
    return nullptr;
  }
};

// The value of `key` in `section` of the file, decoded from the ANSI code page; empty when
// the file (or a normal-attribute file), the section or the key is missing.
Text ReadIniValue(PrivateProfile& profile, TextView section, TextView key, TextView path);

// One write of one key, the value encoded in the ANSI code page.
bool WriteIniValue(PrivateProfile& profile, TextView section, TextView key, TextView value,
                   TextView path);

}  // namespace ssz
