// The relay loop's cost: one pass over 100 buyer conversations and the relay conversation,
// and the loop's state over a long run of handled messages.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "chatworld/chat_world.h"
#include "chatworld/virtual_time.h"
#include "chatworld/world_chat_client.h"
#include "relay/relay_loop.h"

namespace ssz {
namespace {

Text T(const std::string& s) { return FromUtf8(s); }

class NoWait : public Waiter {
 public:
  void WaitMs(uint32_t) override {}
};

class MemorySettings : public SettingsFile {
 public:
  Text Read(TextView) override { return {}; }
  bool Write(TextView, TextView) override { return true; }
};

class NoFiles : public TextFiles {
 public:
  std::optional<Text> ReadAll(TextView) override { return std::nullopt; }
  bool AppendLine(TextView, TextView) override { return true; }
  bool WriteAll(TextView, TextView) override { return true; }
};

class Host : public RelayHost {
 public:
  bool Running() const override { return running; }
  void GoHome() override { running = false; }
  void ShowMessage(TextView) override {}
  bool StartProgram(TextView) override { return true; }
  bool running = true;
};

class Editors : public RelayConfigSource {
 public:
  Editors() {
    config.qq = u"12345";
    config.qqNick = u"shop";
    config.qalist = u"包邮吗----亲，满99包邮\r\n发什么快递----默认圆通\r\n";
    config.s2long = u"hi----您好，有什么可以帮您？\r\n";
  }
  const RelayConfig& Current() const override { return config; }
  RelayConfig config;
};

double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// One pass over 100 buyer conversations of 200 transcript lines each (an hour of talk, the
// last five buyer messages recent and already handled) and the relay conversation, with
// sends and waits that cost nothing.
void BM_RelayPass(benchmark::State& state) {
  VirtualTime time(LocalTime{2024, 5, 20, 12, 0, 0});
  ChatWorld world(time);
  NoWait noWait;
  WorldChatClient chat(world, noWait, time);
  MemorySettings settings;
  NoFiles files;
  Host host;
  Editors editors;
  StatusLog status(time);
  RelaySeams seams{chat, noWait, time, settings, files, files, editors, host, status};

  world.OpenMainWindow();
  world.OpenRelayConversation();
  for (int b = 0; b < 100; ++b) world.OpenConversation(T("buyer_" + std::to_string(b)));
  // An hour of history, 200 lines a conversation: 94 messages of both sides 40 seconds
  // apart, then 6 recent buyer messages after the seller's last line.
  for (int m = 0; m < 100; ++m) {
    for (int b = 0; b < 100; ++b) {
      const Text buyer = T("buyer_" + std::to_string(b));
      const Text text =
          T("message number " + std::to_string(m) + " about the blue T-shirt, size M");
      if (m < 95 && m % 2 == 1)
        world.SellerWrites(buyer, text);
      else
        world.BuyerWrites(buyer, text);
    }
    if (m < 95) world.PhoneAnswers(T("1001 reply " + std::to_string(m)));
    time.WaitMs(m < 94 ? 40 * 1000 : 60 * 1000);
  }
  RelayLoop loop(seams);
  loop.RunPass();  // the first pass takes in what is there
  loop.RunPass();

  size_t passes = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    benchmark::DoNotOptimize(loop.RunPass());
    ++passes;
  }
  const double cpuPerPass = (ProcessCpuSeconds() - cpuStart) / static_cast<double>(passes);
  state.counters["cpu_ms_per_pass"] = cpuPerPass * 1000;
  state.counters["pct_of_3s_interval"] = cpuPerPass / 3.0 * 100;
  state.counters["seen_entries"] = static_cast<double>(loop.footprint().seenEntries);
}
BENCHMARK(BM_RelayPass)->Unit(benchmark::kMillisecond);

// Only the reading of the 101 transcripts of such a pass (the chat model's rendering and the
// transcript scan), to tell the loop's own share from the reading.
void BM_ReadAllTranscripts(benchmark::State& state) {
  VirtualTime time(LocalTime{2024, 5, 20, 12, 0, 0});
  ChatWorld world(time);
  NoWait noWait;
  WorldChatClient chat(world, noWait, time);
  for (int b = 0; b < 101; ++b) world.OpenConversation(T("buyer_" + std::to_string(b)));
  for (int m = 0; m < 100; ++m) {
    for (int b = 0; b < 101; ++b)
      world.BuyerWrites(T("buyer_" + std::to_string(b)), T("message number " + std::to_string(m) +
                                                           " about the blue T-shirt, size M"));
    time.WaitMs(m < 94 ? 40 * 1000 : 60 * 1000);
  }
  const auto windows = world.Windows();
  for (auto _ : state)
    for (WindowHandle w : windows) benchmark::DoNotOptimize(chat.ReadTranscript(w, u"seller_b"));
}
BENCHMARK(BM_ReadAllTranscripts)->Unit(benchmark::kMillisecond);

// A long run on virtual time: buyers write one message a second, the phone answers each,
// the loop forwards and delivers. Counters show the loop's state after 10,000 and after
// 100,000 handled messages. With range(0) = 1 the buyers change every 1,000 messages (100
// new buyers each time, the old conversations closed), so distinct buyers keep coming.
void BM_LoopStateOverLongRun(benchmark::State& state) {
  const bool newBuyers = state.range(0) == 1;
  for (auto _ : state) {
    VirtualTime time(LocalTime{2024, 5, 20, 8, 0, 0});
    ChatWorld world(time);
    world.SetHistoryLimit(100);  // what the chat client's history view keeps
    WorldChatClient chat(world, time, time);
    MemorySettings settings;
    NoFiles files;
    Host host;
    Editors editors;
    StatusLog status(time);
    RelaySeams seams{chat, time, time, settings, files, files, editors, host, status};
    world.OpenRelayConversation();

    size_t written = 0, delivered = 0;
    auto buyerOf = [newBuyers](size_t k) {
      const size_t generation = newBuyers ? k / 1000 : 0;
      return T("buyer_" + std::to_string(generation * 100 + k % 100));
    };
    std::function<void()> write = [&] {
      if (newBuyers && written % 1000 == 0 && written > 0)
        for (size_t b = 0; b < 100; ++b) world.Close(world.WindowOf(buyerOf(written - 1000 + b)));
      world.BuyerWrites(buyerOf(written),
                        T("question " + std::to_string(written) + " about size M"));
      ++written;
      time.After(1000, write);
    };
    time.After(1000, write);
    world.OnPhoneReceives([&](const Text& text) {
      if (text.size() < 6 || text[0] != u'[') return;
      ++delivered;
      const Text reply = text.substr(1, text.find(u']') - 1) + u" ok";
      time.After(2000, [&world, reply] { world.PhoneAnswers(reply); });
    });

    RelayLoop loop(seams);
    RelayLoop::Footprint at10k{}, at100k{};
    const double cpuStart = ProcessCpuSeconds();
    while (delivered < 100000 && loop.RunPass()) {
      if (at10k.seenEntries == 0 && delivered >= 10000) at10k = loop.footprint();
    }
    at100k = loop.footprint();
    const double cpu = ProcessCpuSeconds() - cpuStart;

    state.counters["handled"] = static_cast<double>(delivered);
    state.counters["virtual_hours"] = static_cast<double>(time.ElapsedMs()) / 3.6e6;
    state.counters["cpu_us_per_message"] = cpu / static_cast<double>(delivered) * 1e6;
    state.counters["seen_entries_10k"] = static_cast<double>(at10k.seenEntries);
    state.counters["seen_entries_100k"] = static_cast<double>(at100k.seenEntries);
    state.counters["seen_chars_10k"] = static_cast<double>(at10k.seenCharacters);
    state.counters["seen_chars_100k"] = static_cast<double>(at100k.seenCharacters);
    state.counters["visitors_10k"] = static_cast<double>(at10k.visitors);
    state.counters["visitors_100k"] = static_cast<double>(at100k.visitors);
    state.counters["visitor_chars_100k"] = static_cast<double>(at100k.visitorCharacters);
    state.counters["status_chars_100k"] = static_cast<double>(status.text().size());
  }
}
BENCHMARK(BM_LoopStateOverLongRun)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ssz

BENCHMARK_MAIN();
