// What the Wine benchmarks read of their own process.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

namespace ssz::bench {

// Processor time (user and kernel) used so far, in milliseconds. The platform counts it in
// steps of its clock (10 to 16 ms): measure over many calls or seconds.
inline double ProcessorMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME& t) {
    return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

// The process's working set, in KiB.
inline double WorkingSetKib() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize / 1024.0;
}

}  // namespace ssz::bench
