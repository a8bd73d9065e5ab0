// The transcript scan runs for every conversation on every pass of the relay loop, over the
// whole history text. These cases show that the usual scan (a stop line near the end) does
// not depend on the length of the history, and that the worst case (every message recent,
// no stop line, all of the text copied into the result) costs no more than about three times
// the bare split of the text into lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

#include "bench_timing.h"
#include "chatclient/transcript_scan.h"

namespace ssz {
namespace {

constexpr LocalTime kNow{2026, 5, 3, 10, 25, 40};
constexpr TextView kStop = u"seller_b";
constexpr size_t kKiB = 1024 / sizeof(char16_t);  // code units in one KiB of UTF-16
constexpr size_t kMiB = 1024 * kKiB;

const TextView kMessages[] = {
    u"请问这个有货吗？",
    u"包邮吗",
    u"size M please",
    u"好的，谢谢亲",
    u"对的，就是这个颜色",
    u"本店所有商品都是正品，请放心购买",
    u"什么时候发货？今天能发吗",
    u"能便宜一点吗 ",
    u"ok",
    u"我想要两件，一件红色一件蓝色，尺码都是L",
};

Text Clock(int secondOfDay) {
  Text out;
  for (int v : {secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60}) {
    if (!out.empty()) out += u':';
    out += static_cast<char16_t>(u'0' + v / 10);
    out += static_cast<char16_t>(u'0' + v % 10);
  }
  return out;
}

// A history of about `units` code units in the chat client's layout: headers
// "name (HH:MM:SS):" followed by one to three message lines, CR LF between lines. Every
// header lies within the last 14 minutes before kNow. With `stopNearEnd`, the seller
// writes now and then, the last time six messages before the end; otherwise the seller
// never appears (the stop text is nowhere).
Text MakeHistory(size_t units, bool stopNearEnd) {
  std::vector<Text> messages;
  size_t size = 0;
  for (size_t i = 0; size < units; ++i) {
    Text message;
    const bool seller = stopNearEnd && i % 7 == 3;
    message += seller ? u"seller_b" : (i % 2 ? u"buyer_a" : u"顾客小王");
    message += u" (";
    message += u"HH:MM:SS";  // replaced once the number of messages is known
    message += u"):";
    for (size_t line = 0; line <= i % 3; ++line) {
      message += u"\r\n";
      message += kMessages[(i + line * 3) % std::size(kMessages)];
    }
    size += message.size() + 2;
    messages.push_back(std::move(message));
  }
  if (stopNearEnd) {
    // The newest seller line six messages before the end; none after it.
    const size_t n = messages.size();
    for (size_t i = n - 6; i < n; ++i) {
      const size_t open = messages[i].find(u" (");
      messages[i].replace(0, open, i % 2 ? u"buyer_a" : u"顾客小王");
    }
    const size_t open = messages[n - 7].find(u" (");
    messages[n - 7].replace(0, open, u"seller_b");
  }
  // Times rise evenly from 10:12:00 to 10:25:40, so all are recent at kNow.
  const int first = 10 * 3600 + 12 * 60, last = 10 * 3600 + 25 * 60 + 40;
  Text text;
  text.reserve(size);
  for (size_t i = 0; i < messages.size(); ++i) {
    const int second =
        first + static_cast<int>((last - first) * static_cast<double>(i) / messages.size());
    Text& message = messages[i];
    message.replace(message.find(u"HH:MM:SS"), 8, Clock(second));
    if (i) text += u"\r\n";
    text += message;
  }
  return text;
}

// The bare cost to compare with: the text split into line views.
std::vector<TextView> SplitLines(TextView text) {
  std::vector<TextView> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u"\r\n", start);
    if (end == TextView::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

const Text& History(size_t units, bool stopNearEnd) {
  static const Text usual64k = MakeHistory(64 * kKiB, true);
  static const Text usual1m = MakeHistory(kMiB, true);
  static const Text usual4m = MakeHistory(4 * kMiB, true);
  static const Text worst1m = MakeHistory(kMiB, false);
  if (!stopNearEnd) return worst1m;
  return units == 64 * kKiB ? usual64k : units == kMiB ? usual1m : usual4m;
}

void BM_ScanUsual(benchmark::State& state) {
  const Text& text = History(static_cast<size_t>(state.range(0)) * kKiB, true);
  for (auto _ : state) benchmark::DoNotOptimize(ScanTranscript(text, kStop, kNow));
}
BENCHMARK(BM_ScanUsual)->Arg(64)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_ScanWorstAllRecent(benchmark::State& state) {
  const Text& text = History(kMiB, false);
  for (auto _ : state) benchmark::DoNotOptimize(ScanTranscript(text, kStop, kNow));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_ScanWorstAllRecent)->Unit(benchmark::kMicrosecond);

void BM_SplitLines(benchmark::State& state) {
  const Text& text = History(kMiB, false);
  for (auto _ : state) benchmark::DoNotOptimize(SplitLines(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMicrosecond);

void PrintRatios() {
  const Text& worst = History(kMiB, false);
  const Text& small = History(64 * kKiB, true);
  const Text& large = History(4 * kMiB, true);

  // Sanity: the worst case really accepts every message, the usual case only the tail.
  const Text worstResult = ScanTranscript(worst, kStop, kNow);
  const Text usualResult = ScanTranscript(large, kStop, kNow);
  std::printf("worst case keeps %zu of %zu units; usual case keeps %zu units\n", worstResult.size(),
              worst.size(), usualResult.size());

  const auto [scanWorst, split] = BestSecondsPerCall(
      30, 10, [&] { benchmark::DoNotOptimize(ScanTranscript(worst, kStop, kNow)); },
      [&] { benchmark::DoNotOptimize(SplitLines(worst)); });
  const auto [usualSmall, usualLarge] = BestSecondsPerCall(
      30, 100, [&] { benchmark::DoNotOptimize(ScanTranscript(small, kStop, kNow)); },
      [&] { benchmark::DoNotOptimize(ScanTranscript(large, kStop, kNow)); });
  std::printf(
      "scan worst 1MiB = %.1f us, split 1MiB = %.1f us, usual 64KiB = %.2f us, "
      "usual 4MiB = %.2f us\n",
      scanWorst * 1e6, split * 1e6, usualSmall * 1e6, usualLarge * 1e6);
  std::printf("ratio worst/split = %.2f (target <= 3)\n", scanWorst / split);
  std::printf("ratio usual 4MiB/64KiB = %.2f\n", usualLarge / usualSmall);
}

}  // namespace
}  // namespace ssz

int main(int argc, char** argv) { return ssz::RunBenchmarksThen(argc, argv, ssz::PrintRatios); }
