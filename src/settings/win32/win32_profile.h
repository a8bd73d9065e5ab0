// The platform's own private-profile functions.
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
};

}  // namespace ssz
