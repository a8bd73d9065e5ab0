// Processor-time measuring for the native benchmarks' printed ratios, and their main.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>

namespace ssz {

// The thread's own processor time in seconds: on a shared machine, time spent waiting for a
// processor is not the code's cost.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds per call of each of `works`, as the best of many short batches run in turn: the
// machine is shared, and the least disturbed batch shows the cost of the code itself.
template <typename... Work>
std::array<double, sizeof...(Work)> BestSecondsPerCall(int batches, int callsPerBatch,
                                                       Work... works) {
  std::array<double, sizeof...(Work)> best;
  best.fill(1e9);
  auto measure = [&](size_t index, auto& work) {
    const double start = ThreadSeconds();
    for (int i = 0; i < callsPerBatch; ++i) work();
    best[index] = std::min(best[index], (ThreadSeconds() - start) / callsPerBatch);
  };
  for (int batch = 0; batch < batches; ++batch) {
    size_t index = 0;
    (measure(index++, works), ...);
  }
  return best;
}

// A benchmark program's main: the registered benchmarks, then the figures it prints.
template <typename PrintFigures>
int RunBenchmarksThen(int argc, char** argv, PrintFigures print) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print();
  return 0;
}

}  // namespace ssz
