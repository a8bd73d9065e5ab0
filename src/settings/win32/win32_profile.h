// The platform's own private-profile functions, each call taken under the named mutex of
// its file, which every program of the system built on this library (relayhost, 改价, the
// wizard's writes) takes too: the platform's profile calls are not safe against another
// process writing the same file (writes undone, unrelated keys lost).
#pragma once

#include "settings/private_profile.h"

namespace ssz {

class Win32Profile : public PrivateProfile {
 public:
  std::optional<uint64_t> NormalFileLength(TextView path) override;
  uint32_t GetString(const std::string& section, const std::string& key, char* buffer,
                     uint32_t size, TextView path) override;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   TextView path) override;
  std::shared_ptr<void> HoldFile(TextView path) override;
};

// The name of the mutex of the file at `path`: the same for every spelling of the path
// (case, relative or full), different for another file.
Text ProfileMutexName(TextView path);

}  // namespace ssz
