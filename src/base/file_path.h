// A Text path as the standard library's file path (UTF-16 on Windows, UTF-8 elsewhere).
#pragma once

#include <filesystem>

#include "base/text.h"
#ifdef _WIN32
#include "base/win32/wide_string.h"
#endif

namespace ssz {

inline std::filesystem::path ToPath(TextView path) {
#ifdef _WIN32
  return std::filesystem::path(WideString(path));
#else
  return std::filesystem::path(ToUtf8(path));
#endif
}

// The inverse of ToPath.
inline Text PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  return Text(wide.begin(), wide.end());
#else
  return FromUtf8(path.string());
#endif
}

// The folder separator of the platform the program runs on.
#ifdef _WIN32
inline constexpr TextView kFolderSeparator = u"\\";
#else
inline constexpr TextView kFolderSeparator = u"/";
#endif

}  // namespace ssz
