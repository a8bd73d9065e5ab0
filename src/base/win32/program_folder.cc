/*
 * Takes the executable's full path and cuts it at its last slash.
 */
#include "base/win32/program_folder.h"

#include <windows.h>

namespace ssz {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L".";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    // A path that fills the buffer may be cut short, so the buffer doubles (260, 520, …) and the
    // call repeats.
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

}  // namespace ssz
