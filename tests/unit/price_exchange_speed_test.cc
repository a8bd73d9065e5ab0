// How long the phone waits for a price change when both programs notice the mailbox's writes
// at once: the relay loop, the assistant's cycle and the marketplace on one virtual clock.
#include <gmock/gmock.h>

#include "../support/fake_market.h"
#include "../support/settings_write_waiter.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_cycle.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using testing::FakeMarket;
using testing::SettingsWriteWaiter;
using testing::SilentView;

const Text kSite = u"http://market.test";
const Text kSuccess = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";

class NoticedExchange : public RelayScenario {
 protected:
  NoticedExchange() {
    world.OpenRelayConversation();
    market.orders = {{u"51001", u"连衣裙", u"buyer_a", u"100.00"},
                     {u"52002", u"手机壳", u"buyer_b", u"9.90"}};
    world.OnPhoneReceives([this](const Text& text) {
      received.emplace_back(time.ElapsedMs(), text.substr(0, text.size() - Tag().size()));
    });
    Schedule(1000);  // the window's timer starts the cycle
    WatchWrites();
  }
  // The window's timer: a step scheduled anew replaces the one pending.
  void Schedule(uint32_t ms) {
    const int generation = ++generation_;
    time.After(ms, [this, generation] {
      if (generation == generation_) Schedule(cycle.Step());
    });
  }
  // The assistant's folder watch: a write of setup.ini steps its cycle at once.
  void WatchWrites() {
    time.After(1, [this] {
      if (settings.log.size() != seen_) {
        seen_ = settings.log.size();
        Schedule(0);
      }
      WatchWrites();
    });
  }
  void Forward(int h, int m, int s) {
    On(h, m, s, [this] { host.running = false; });
    host.running = true;
    startsend(noticed);
  }
  // When the phone first received a text that begins with `start` at or after `after`.
  int64_t ReceivedAt(const Text& start, int64_t after) const {
    for (const auto& [at, text] : received)
      if (at >= after && text.rfind(start, 0) == 0) return at;
    return -1;
  }

  FakeMarket market{time, kSite};
  SilentView view;
  OrderCycle cycle{market, settings, view, kSite, time};
  SettingsWriteWaiter waiter{time, settings};
  RelaySeams noticed{chat,   waiter, time,   settings, files,  programFiles,
                     config, host,   status, nullptr,  &waiter};
  std::vector<std::pair<int64_t, Text>> received;
  int generation_ = 0;
  size_t seen_ = 0;
};

// Ten price changes, each sent at a different moment of the relay's pass: the result is on
// the phone within 8 s of the phone's text (the relay's pass, its acknowledgement, the pages'
// loads, the result's typing), where fixed waits and 3 s looks made it about 20 s.
TEST_F(NoticedExchange, ThePhoneHasItsResultWithinSeconds) {
  std::vector<int64_t> sent;
  for (int i = 0; i < 10; ++i) {
    const int64_t at = 30000 + i * 20000 + i * 370;
    sent.push_back(at);
    time.After(at, [this] { world.PhoneAnswers(u"改价 1001 -1"); });
  }
  Forward(12, 4, 0);
  for (const int64_t at : sent) {
    SCOPED_TRACE(at);
    const int64_t answered = ReceivedAt(kSuccess, at);
    ASSERT_GE(answered, 0);
    EXPECT_LE(answered - at, 8000);
  }
  EXPECT_EQ(market.submits.size(), 10u);
  EXPECT_EQ(market.orders[0].total, u"90.00");
}

}  // namespace
}  // namespace ssz
