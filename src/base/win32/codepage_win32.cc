// The ANSI code page on Windows: CP_ACP (936 on the target systems).
#include <windows.h>

#include "base/text.h"

namespace ssz {

std::string ToAnsi(TextView text) {
  // An empty text gives an empty result without calling the platform.
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  // The first call, with no buffer, only measures the size in bytes; the second fills a string of
  // exactly that size.
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), size, nullptr, nullptr);
  return out;
}

Text FromAnsi(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int length = static_cast<int>(ansi.size());
  // The same two calls, sized in UTF-16 units, which Text holds directly because wchar_t is 16
  // bits on Windows.
  const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  if (size <= 0) return {};
  Text out(size, u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, reinterpret_cast<wchar_t*>(out.data()), size);
  return out;
}

}  // namespace ssz
