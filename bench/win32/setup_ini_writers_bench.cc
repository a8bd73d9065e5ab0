// Two programs writing setup.ini at once, measured: once with the platform's bare profile
// calls and once through the settings library (the file's named mutex), printing writes
// undone and keys lost.
//   setup_ini_writers_bench.exe            both runs (SSZ_INI_BENCH_WRITES: writes each)
//   setup_ini_writers_bench.exe writer bare|library <path> <key> <count>   one writer
#include <cstdio>
#include <cstdlib>

#include "../../tests/support/setup_ini_writers.h"

int main(int argc, char** argv) {
  using namespace ssz::two_writers;
  if (IsWriterCall(argc, argv)) return RunWriterCall(argv);

  const char* env = std::getenv("SSZ_INI_BENCH_WRITES");
  const int count = env && std::atoi(env) > 0 ? std::atoi(env) : 10000;
  std::printf("two processes, %d writes of their own key each, every write read back\n", count);
  int failures = 0;
  for (const bool library : {false, true}) {
    const Figures f = RunBoth(ThisProgram(), library, count);
    if (!f.started) return 1;
    std::printf("%-34s %6d writes undone, %2d other keys lost, %d last values wrong, %.1f s\n",
                library ? "settings library (named mutex):" : "bare profile calls (before):",
                f.undone, f.lost, f.wrongLast, f.seconds);
    if (library) failures = f.undone + f.lost + f.wrongLast;
  }
  return failures == 0 ? 0 : 1;
}
