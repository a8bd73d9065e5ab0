// The private-profile file format: any file, section, key and value, read and written.
#include <string>
#include <tuple>

#include "settings/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // file \0 section \0 key \0 value
  std::string_view parts[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t nul = i < 3 ? input.find('\0', at) : std::string_view::npos;
    parts[i] = input.substr(at, nul == std::string_view::npos ? std::string_view::npos : nul - at);
    if (nul == std::string_view::npos) {
      at = input.size();
      for (int j = i + 1; j < 4; ++j) parts[j] = {};
      break;
    }
    at = nul + 1;
  }
  const auto [file, section, key, value] = std::tuple(parts[0], parts[1], parts[2], parts[3]);
  (void)ssz::IniFindValue(file, section, key);
  const std::string written = ssz::IniWriteValue(file, section, key, value);
  (void)ssz::IniFindValue(written, section, key);
  return 0;
}
