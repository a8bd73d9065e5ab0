// The assistant cuts the sold-items list once a pass and looks into the mailbox every 3 s
// while it waits. These measure the cutting of a 500-order list against the bare split of
// the same text at CR LF (target: at most three times), and the cycle's own processor time
// while it waits, as a share of the 3-second look interval (seams that cost nothing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/fake_market.h"
#include "bench_timing.h"
#include "chatworld/virtual_time.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_cycle.h"
#include "pricetool/order_list.h"
#include "settings/settings_file.h"

namespace ssz {
namespace {

const Text& ListText() {
  static const Text text = [] {
    std::vector<testing::MarketOrder> orders;
    for (int i = 0; i < 500; ++i)
      orders.push_back({FromUtf8(std::to_string(3000000000LL + i)),
                        u"2024夏季新款 Cotton T-Shirt 男装短袖",
                        u"buyer_" + FromUtf8(std::to_string(i)), u"129.00", i % 3 != 0});
    return testing::RenderedListText(orders);
  }();
  return text;
}

std::vector<TextView> SplitLines(TextView text) {
  std::vector<TextView> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(u"\r\n", start)) != TextView::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

void BM_CutOrderList500(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(OrderSummaryText(CutOrderList(ListText())));
}
BENCHMARK(BM_CutOrderList500)->Unit(benchmark::kMicrosecond);

void BM_SplitLines500(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SplitLines(ListText()));
}
BENCHMARK(BM_SplitLines500)->Unit(benchmark::kMicrosecond);

class FreeSettings : public SettingsFile {
 public:
  Text Read(TextView key) override {
    const auto it = values.find(Text(key));
    return it == values.end() ? Text() : it->second;
  }
  bool Write(TextView key, TextView value) override {
    values[Text(key)] = Text(value);
    return true;
  }
  std::map<Text, Text> values;
};

class NoView : public CycleView {
 public:
  void ShowAddress(TextView) override {}
  void ShowState(TextView) override {}
};

void PrintFigures() {
  const Text& text = ListText();
  const size_t orders = CutOrderList(text).size();
  const auto [cut, split] = BestSecondsPerCall(
      20, 20, [&] { benchmark::DoNotOptimize(OrderSummaryText(CutOrderList(text))); },
      [&] { benchmark::DoNotOptimize(SplitLines(text)); });
  std::printf(
      "cutting %zu orders (%zu KiB) = %.1f us, bare split = %.1f us, ratio = %.2f (target <= 3)\n",
      orders, text.size() * 2 / 1024, cut * 1e6, split * 1e6, cut / split);

  // The cycle for an hour of virtual time with one order waiting: about a minute of passes,
  // each a load, a cut and twenty looks at the keys 3 s apart.
  VirtualTime time{LocalTime{2026, 1, 1, 9, 0, 0}};
  testing::FakeMarket market{time};
  market.orders = {{u"1", u"t", u"b", u"1"}};
  FreeSettings settings;
  NoView view;
  OrderCycle cycle{market, settings, view, u"http://market.test", time};
  int steps = 0;
  const double start = ThreadSeconds();
  while (time.ElapsedMs() < 3600 * 1000) {
    time.WaitMs(cycle.Step());
    ++steps;
  }
  const double spent = ThreadSeconds() - start;
  std::printf(
      "cycle for 1 h of virtual time: %d steps, %.3f ms of processor, %.2f us a step, "
      "%.6f%% of a processor (%.6f%% of each 3 s look interval)\n",
      steps, spent * 1e3, spent / steps * 1e6, spent / 3600 * 100, spent / steps / 3.0 * 100);
}

}  // namespace
}  // namespace ssz

int main(int argc, char** argv) { return ssz::RunBenchmarksThen(argc, argv, ssz::PrintFigures); }
