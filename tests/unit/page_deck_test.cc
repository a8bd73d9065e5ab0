/*
 * Drives PageDeck with a FakeWaiter that records each wait's length and can run a callback inside
 * it, so a test can sample the page frames partway through a slide. Showing a page while one other
 * is visible slides over ten waits of 1. Showing the first page, the page already visible, or any
 * page while two are visible switches at once without waiting. The fixture's counter is the change
 * callback handed to the deck.
 */
#include "ui/page_deck.h"

#include <gtest/gtest.h>

#include "bgwin_fakes.h"

namespace ssz {
namespace {

using testing::FakeWaiter;

// Frame values sampled at one wait: the old page's left edge, and the new page's left edge and
// width.
struct Snapshot {
  int curLeft, nextLeft, nextWidth;
};

class PageDeckTest : public ::testing::Test {
 protected:
  FakeWaiter waiter;
  int changes = 0;
  PageDeck deck{waiter, [this] { ++changes; }};
};

TEST_F(PageDeckTest, FirstPageAppearsAtOnceWithoutSliding) {
  deck.ShowPage(kMenuPage);
  EXPECT_EQ(deck.VisiblePage(), kMenuPage);
  EXPECT_EQ(deck.VisibleCount(), 1);
  EXPECT_EQ(deck.frame(kMenuPage).left, kPageParkLeft);
  EXPECT_TRUE(waiter.waits.empty());
}

TEST_F(PageDeckTest, ShowingTheVisiblePageChangesNothing) {
  deck.ShowPage(kMenuPage);
  deck.ShowPage(kMenuPage);
  EXPECT_TRUE(waiter.waits.empty());
  EXPECT_EQ(deck.frame(kMenuPage).left, kPageParkLeft);
  EXPECT_EQ(deck.frame(kMenuPage).width, kPageWidth);
}

TEST_F(PageDeckTest, SlideMovesOldPageLeftAndBringsNewPageInFromTheRight) {
  deck.ShowPage(kMenuPage);
  std::vector<Snapshot> steps;
  // Runs inside each wait, so the frames are read mid-slide. At i = 0 the old page is at 240 - 375
  // = -135 and the new one at 3625 with width 0; at i = 9 they are at -3510 and 250 with width
  // 3375, which is the new page's full frame.
  waiter.during = [&](uint32_t) {
    EXPECT_TRUE(deck.frame(kMenuPage).visible);
    EXPECT_TRUE(deck.frame(kVideoPage).visible);
    steps.push_back(
        {deck.frame(kMenuPage).left, deck.frame(kVideoPage).left, deck.frame(kVideoPage).width});
  };
  deck.ShowPage(kVideoPage);

  ASSERT_EQ(steps.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].curLeft, 240 - 375 * (i + 1));
    EXPECT_EQ(steps[i].nextLeft, 250 + 3375 - 375 * i);
    EXPECT_EQ(steps[i].nextWidth, 375 * i);
    // The new page's right edge stays put while its left edge moves left.
    EXPECT_EQ(steps[i].nextLeft + steps[i].nextWidth, 3625);
  }
  EXPECT_EQ(waiter.waits, std::vector<uint32_t>(10, 1));
  EXPECT_EQ(deck.VisiblePage(), kVideoPage);
  EXPECT_EQ(deck.VisibleCount(), 1);
  EXPECT_EQ(deck.frame(kVideoPage).left, 250);
  EXPECT_EQ(deck.frame(kVideoPage).width, 3375);
  EXPECT_FALSE(deck.frame(kMenuPage).visible);
  EXPECT_EQ(deck.frame(kMenuPage).left, 240);  // parked again
}

TEST_F(PageDeckTest, SwitchDuringASlideShowsTheInnerPageAloneAndTheOuterOneFinishes) {
  deck.ShowPage(kMenuPage);
  int waitsSeen = 0;
  waiter.during = [&](uint32_t) {
    if (++waitsSeen == 3) {
      waiter.during = nullptr;
      deck.ShowPage(kAboutPage);  // two pages visible: no slide
      EXPECT_EQ(deck.VisibleCount(), 1);
      EXPECT_EQ(deck.VisiblePage(), kAboutPage);
    }
  };
  deck.ShowPage(kVideoPage);
  EXPECT_EQ(deck.VisibleCount(), 1);
  EXPECT_EQ(deck.VisiblePage(), kAboutPage);
  EXPECT_EQ(deck.frame(kMenuPage).left, 240);
  EXPECT_EQ(waiter.waits.size(), 10u);  // the inner switch did not wait
}

TEST_F(PageDeckTest, TwoVisiblePagesAreResolvedWithoutSliding) {
  deck.Reveal(kLockPage);
  deck.Reveal(kMenuPage);
  deck.ShowPage(kMenuPage);
  EXPECT_EQ(deck.VisibleCount(), 1);
  EXPECT_EQ(deck.VisiblePage(), kMenuPage);
  EXPECT_TRUE(waiter.waits.empty());
}

}  // namespace
}  // namespace ssz
