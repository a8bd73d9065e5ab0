// Prints the kernel handles, GDI objects and USER objects held by every running process of
// the given program name ("relayhost.exe"), one line each: "<pid> <handles> <gdi> <user>".
// The busy-shop run samples it to show that relayhost's handles stay flat. Exit code 1 when
// no such process runs. Where the platform does not count a kind (Wine counts no GDI or
// USER objects per process), "-" stands for it.
#include <windows.h>
// After windows.h, which they need.
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The handle table's entries, as the system's handle list gives them.
struct HandleEntry {
  USHORT process;
  USHORT backTrace;
  UCHAR type;
  UCHAR attributes;
  USHORT value;
  PVOID object;
  ULONG access;
};
struct HandleList {
  ULONG count;
  HandleEntry entries[1];
};
constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);

// The handles of `pid` in the system's handle list (what GetProcessHandleCount answers on
// Windows; under Wine that call answers 0, the list is right); -1 when there is no list.
long HandlesOf(DWORD pid) {
  std::vector<char> buffer(1 << 20);
  for (int attempt = 0; attempt < 8; ++attempt) {
    ULONG needed = 0;
    const NTSTATUS status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                     static_cast<ULONG>(buffer.size()), &needed);
    if (status == static_cast<NTSTATUS>(0xC0000004L)) {  // too small
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    if (status < 0) return -1;
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    long count = 0;
    for (ULONG i = 0; i < list->count; ++i)
      if (list->entries[i].process == static_cast<USHORT>(pid)) ++count;
    return count;
  }
  return -1;
}

std::string Counted(long value) { return value > 0 ? std::to_string(value) : "-"; }

}  // namespace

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
    if (handles == 0) handles = static_cast<DWORD>(std::max(0L, HandlesOf(entry.th32ProcessID)));
    std::printf("%lu %s %s %s\n", entry.th32ProcessID, Counted(static_cast<long>(handles)).c_str(),
                Counted(static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS))).c_str(),
                Counted(static_cast<long>(GetGuiResources(process, GR_USEROBJECTS))).c_str());
    CloseHandle(process);
    ++found;
  }
  CloseHandle(snapshot);
  return found ? 0 : 1;
}
