// Asks the shell to open a program hidden, as relayhost's "改 价" does with 改价.exe:
//   open_hidden PROGRAM
// Ends at once; the exit code is 0 when the shell accepted the request.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 2) return 2;
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", argv[1], nullptr, nullptr, SW_HIDE));
  LocalFree(argv);
  return result > 32 ? 0 : 1;
}
