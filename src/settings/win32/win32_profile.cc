#include "settings/win32/win32_profile.h"

#include <windows.h>

namespace ssz {

std::optional<uint64_t> Win32Profile::NormalFileLength(TextView path) {
  const Text zpath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(zpath.c_str()), GetFileExInfoStandard,
                            &data)) {
    return std::nullopt;
  }
  // Looked for with normal attributes: folders, hidden and system files count as missing.
  constexpr DWORD kNotNormal =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (data.dwFileAttributes & kNotNormal) return std::nullopt;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

uint32_t Win32Profile::GetString(const std::string& section, const std::string& key, char* buffer,
                                 uint32_t size, TextView path) {
  return GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, size,
                                  ToAnsi(path).c_str());
}

bool Win32Profile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value, TextView path) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    ToAnsi(path).c_str()) != FALSE;
}

}  // namespace ssz
