#include "settings/private_profile.h"

#include <vector>

namespace ssz {

Text ReadIniValue(PrivateProfile& profile, TextView section, TextView key, TextView path) {
  const auto held = profile.HoldFile(path);  // the length must still hold at the read
  const std::optional<uint64_t> length = profile.NormalFileLength(path);
  if (!length) return {};
  // A value is always shorter than the file that holds it, so the file's length serves.
  std::vector<char> buffer(static_cast<size_t>(*length), '\0');
  const uint32_t size = *length > 0 ? static_cast<uint32_t>(*length - 1) : 0;
  const uint32_t copied =
      profile.GetString(ToAnsi(section), ToAnsi(key), buffer.data(), size, path);
  // The count is in bytes: cut the byte form, then decode, so a Chinese value stays whole.
  const std::string_view bytes = copied > 1 ? std::string_view(buffer.data(), copied)
                                            : std::string_view(buffer.data(), buffer.size());
  Text value = FromAnsi(bytes);
  std::erase(value, u'\0');
  return value;
}

bool WriteIniValue(PrivateProfile& profile, TextView section, TextView key, TextView value,
                   TextView path) {
  const auto held = profile.HoldFile(path);
  return profile.WriteString(ToAnsi(section), ToAnsi(key), ToAnsi(value), path);
}

}  // namespace ssz
