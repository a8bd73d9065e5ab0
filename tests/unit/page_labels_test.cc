/*
 * Checks the static layout tables: which labels each page has and where they sit, hit-testing a
 * click against one page's labels only, the menu entries' zones, and the rounding between twips
 * and pixels.
 */
#include "ui/page_labels.h"

#include <gtest/gtest.h>

#include "ui/menu.h"

namespace ssz {
namespace {

TEST(PageLabels, WizardPagesHaveTitleAndTheirNavigation) {
  for (int page = kWizardFirstPage; page <= kWizardLastPage; ++page) {
    SCOPED_TRACE(page);
    int titles = 0, back = -1, next = -1;
    for (const PageLabel& l : PageLabels()) {
      if (l.page != page) continue;
      // A page's title is the label placed at left 120, top 240, and each wizard page must have
      // exactly one.
      if (l.rect.left == 120 && l.rect.top == 240) ++titles;
      if (l.role == LabelRole::kWizardBack) back = l.index;
      if (l.role == LabelRole::kWizardNext) next = l.index;
    }
    EXPECT_EQ(titles, 1);
    // Label indexes follow the page number: on page 5 the back label is index 1 and the next label
    // is index 2.
    EXPECT_EQ(back, page == kWizardFirstPage ? -1 : page - 4);  // step 1 has no back label
    EXPECT_EQ(next, page - 3);
  }
}

TEST(PageLabels, ClicksFindTheirLabelOnlyOnTheirPage) {
  const PageLabel* stop = LabelAt(kRunningPage, kStopLabelRect.left + 10, kStopLabelRect.top + 10);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->role, LabelRole::kStop);
  EXPECT_EQ(stop->index, 9);
  const PageLabel* hide =
      LabelAt(kRunningPage, kMinimizeLabelRect.left + 10, kMinimizeLabelRect.top + 10);
  ASSERT_NE(hide, nullptr);
  EXPECT_EQ(hide->role, LabelRole::kMinimize);
  EXPECT_EQ(LabelAt(kMenuPage, kStopLabelRect.left + 10, kStopLabelRect.top + 10), nullptr);
  const PageLabel* test = LabelAt(8, 300, 1100);
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->role, LabelRole::kTestSend);
  EXPECT_EQ(LabelAt(8, 300, 620), nullptr);  // plain text does nothing
}

TEST(MenuLayout, EntriesDoNotOverlapAndStayOnThePage) {
  const auto& entries = MenuEntries();
  for (int i = 0; i < kMenuEntryCount; ++i) {
    const TwipRect z = entries[i].zone;
    EXPECT_EQ(entries[i].index, i);
    EXPECT_GE(z.left, 0);
    EXPECT_LE(z.left + z.width, kPageWidth);
    EXPECT_LE(MenuCaptionRect(entries[i]).top + MenuCaptionRect(entries[i]).height, kPageHeight);
    // Clicking the centre of an entry's zone gives back that entry's index, and a point outside
    // every zone, such as (10, 10), gives -1.
    EXPECT_EQ(MenuEntryAt(z.left + z.width / 2, z.top + z.height / 2), i);
  }
  EXPECT_EQ(MenuEntryAt(10, 10), -1);
  EXPECT_EQ(entries[14].zone.top, 4080);
  EXPECT_EQ(entries[12].zone.left, 120);
  EXPECT_EQ(entries[17].zone.left, 2520);
}

// At 1440 twips an inch, pixels are twips × dpi / 1440 rounded to nearest. So 3855 × 96 / 1440 =
// 257, 3855 × 144 / 1440 = 385.5 becomes 386, and 100 pixels at 144 dpi are 1000 twips.
TEST(TwipConversion, RoundsAtEveryResolution) {
  EXPECT_EQ(TwipsToPixels(3855, 96), 257);
  EXPECT_EQ(TwipsToPixels(7530, 96), 502);
  EXPECT_EQ(TwipsToPixels(3855, 144), 386);  // 385.5 rounds up
  EXPECT_EQ(TwipsToPixels(-3510, 96), -234);
  EXPECT_EQ(PixelsToTwips(257, 96), 3855);
  EXPECT_EQ(PixelsToTwips(100, 144), 1000);
}

}  // namespace
}  // namespace ssz
