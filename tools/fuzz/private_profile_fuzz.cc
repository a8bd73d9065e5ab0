// The private-profile file format: any file, section, key and value, read and written; a key
// written with a value the format can hold reads back as that value.
#include <string>
#include <tuple>

#include "settings/ini_text.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
bool BlankAtAnEdge(std::string_view s) {
  return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

// What one line of the file can carry: a section name without "]", a key that is not a
// section header nor holds "=", a value without blanks at its edges or quotes around it.
bool Representable(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || section.find(']') != std::string_view::npos) return false;
  if (key.empty() || HasLineBreak(key) || BlankAtAnEdge(key) || key.front() == '[' ||
      key.find('=') != std::string_view::npos)
    return false;
  if (HasLineBreak(value) || BlankAtAnEdge(value)) return false;
  return value.empty() || (value.front() != '"' && value.front() != '\'');
}

}  // namespace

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
  const std::optional<std::string> back = ssz::IniFindValue(written, section, key);
  if (Representable(section, key, value) && back != std::string(value)) __builtin_trap();
  return 0;
}
