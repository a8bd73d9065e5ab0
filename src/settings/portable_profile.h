// The private-profile functions written portably, over the standard library's files.
#pragma once

#include "settings/private_profile.h"

namespace ssz {

// Follows the platform's rules (see ini_text.h). A file whose name begins with "." counts
// as hidden, as it does under Wine.
class PortableProfile : public PrivateProfile {
 public:
  std::optional<uint64_t> NormalFileLength(TextView path) override;
  uint32_t GetString(const std::string& section, const std::string& key, char* buffer,
                     uint32_t size, TextView path) override;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   TextView path) override;
};

}  // namespace ssz
