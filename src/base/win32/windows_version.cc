#include "base/win32/windows_version.h"

#include <windows.h>

namespace ssz {

namespace {

// An export of ntdll, nullptr where it has none.
template <class Function>
Function NtdllExport(const char* name) {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)))
               : nullptr;
}

}  // namespace

std::string WindowsVersionText() {
  using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  using WineVersionFunction = const char*(CDECL*)();
  std::string text = "Windows";
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (const auto getVersion = NtdllExport<GetVersionFunction>("RtlGetVersion");
      getVersion && getVersion(&info) == 0) {
    text += " " + std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) +
            "." + std::to_string(info.dwBuildNumber);
  } else {
    text += " (version unknown)";
  }
  text += ", code page " + std::to_string(GetACP());
  if (const auto wineVersion = NtdllExport<WineVersionFunction>("wine_get_version"))
    text += ", Wine " + std::string(wineVersion());
  return text;
}

}  // namespace ssz
