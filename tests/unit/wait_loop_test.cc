#include "base/wait_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ssz {
namespace {

TEST(ElapsedMs, CountsAcrossTheWrapOfTheCounter) {
  EXPECT_EQ(ElapsedMs(100, 350), 250u);
  EXPECT_EQ(ElapsedMs(0xFFFFFF00u, 0x00000010u), 0x110u);
  EXPECT_EQ(ElapsedMs(0xFFFFFFFFu, 0u), 1u);
  EXPECT_EQ(ElapsedMs(5, 5), 0u);
}

// A virtual counter: events take `eventCost` ms, idling advances by what was asked (or by
// `idleStep` when an event wakes the wait earlier).
class VirtualPlatform : public WaitPlatform {
 public:
  explicit VirtualPlatform(uint32_t start) : ticks_(start) {}
  uint32_t Ticks() override { return ticks_; }
  void ProcessEvents() override {
    ++eventRuns;
    ticks_ += eventCost;
  }
  void Idle(uint32_t maxMs) override {
    idles.push_back(maxMs);
    ticks_ += idleStep ? std::min(idleStep, maxMs) : maxMs;
  }
  bool Woken() override { return wakeAt && ticks_ >= wakeAt; }
  uint32_t ticks_;
  uint32_t wakeAt = 0;  // what the wait also waits for comes then (0: never)
  uint32_t eventCost = 0;
  uint32_t idleStep = 0;
  int eventRuns = 0;
  std::vector<uint32_t> idles;
};

TEST(RunWait, ZeroReturnsAtOnceWithoutRunningEvents) {
  VirtualPlatform platform(1000);
  RunWait(0, platform);
  EXPECT_EQ(platform.eventRuns, 0);
  EXPECT_TRUE(platform.idles.empty());
}

TEST(RunWait, EndsAfterTheGivenTimeAlsoAcrossTheWrap) {
  struct Case {
    uint32_t start, ms, idleStep, eventCost;
  };
  for (const Case c : {Case{1000, 800, 0, 0}, Case{0xFFFFFF00u, 800, 0, 0},
                       Case{0xFFFFFFF0u, 100, 7, 1}, Case{0xFFFFFC00u, 3000, 1, 0}}) {
    SCOPED_TRACE(c.start);
    VirtualPlatform platform(c.start);
    platform.idleStep = c.idleStep;
    platform.eventCost = c.eventCost;
    RunWait(c.ms, platform);
    const uint32_t waited = ElapsedMs(c.start, platform.ticks_);
    EXPECT_GE(waited, c.ms);
    // It returns at the first reading past the end, never a whole extra idle later.
    EXPECT_LE(waited, c.ms + c.eventCost);
    EXPECT_GE(platform.eventRuns, 1);
  }
}

// A wait that is also woken (setup.ini written) ends at the wake and says so; one that is
// not ends after its time and says that.
TEST(RunWait, AWakeEndsTheWaitAndIsTold) {
  VirtualPlatform woken(1000);
  woken.idleStep = 10;
  woken.wakeAt = 1250;
  EXPECT_TRUE(RunWait(3000, woken));
  EXPECT_EQ(woken.ticks_, 1250u);

  VirtualPlatform whole(1000);
  whole.idleStep = 10;
  EXPECT_FALSE(RunWait(3000, whole));
  EXPECT_EQ(whole.ticks_, 4000u);
}

TEST(RunWait, IdlesOnlyForWhatIsLeft) {
  VirtualPlatform platform(50);
  platform.eventCost = 30;
  RunWait(100, platform);
  EXPECT_EQ(platform.idles, (std::vector<uint32_t>{70}));
  EXPECT_EQ(platform.ticks_, 150u);
}

}  // namespace
}  // namespace ssz
