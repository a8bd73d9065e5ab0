// The private-profile file format on raw bytes, following the platform's documented rules:
// section and key names compared without regard to case, the first matching section and
// key win, blanks around a value dropped, one pair of quotes around a value removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ssz {

// The value of `key` in the first section named `section`, quotes removed; nullopt when
// the section or the key is missing. A key line without "=" reads as an empty value.
std::optional<std::string> IniFindValue(std::string_view file, std::string_view section,
                                        std::string_view key);

// The file after writing `key`=`value` into `section`: a present key is rewritten in place,
// a missing key is added after the section's last key, a missing section is appended. As the
// platform does, the whole file is written anew: lines trimmed, blank lines dropped, every
// line ended by CR LF.
std::string IniWriteValue(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view value);

}  // namespace ssz
