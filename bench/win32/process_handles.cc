// Prints the kernel handles, GDI objects and USER objects held by every running process of
// the given program name ("relayhost.exe"), one line each: "<pid> <handles> <gdi> <user>".
// The busy-shop run samples it to show that relayhost's handles stay flat. Exit code 1 when
// no such process runs.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fwprintf(stderr, L"usage: process_handles PROGRAM.exe\n");
    return 2;
  }
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  int found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, argv[1]) != 0) continue;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    std::printf("%lu %lu %lu %lu\n", entry.th32ProcessID, handles,
                GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS));
    CloseHandle(process);
    ++found;
  }
  CloseHandle(snapshot);
  return found ? 0 : 1;
}
