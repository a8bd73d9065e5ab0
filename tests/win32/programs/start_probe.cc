// A program that only tells it ran: it writes its command line (UTF-8) to the file named
// like itself with ".ran" appended, and ends.
#include <windows.h>

#include <fstream>
#include <string>

#include "base/text.h"

int main() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  const std::wstring line = GetCommandLineW();
  std::ofstream((std::wstring(path) + L".ran").c_str(), std::ios::binary)
      << ssz::ToUtf8(ssz::Text(line.begin(), line.end()));
  return 0;
}
