/*
 * Keeps each page frame's visibility and place, and moves the frames for ShowPage, calling back
 * after every change so the view can follow.
 */
#include "ui/page_deck.h"

namespace ssz {

int PageDeck::VisiblePage() const {
  int last = -1;
  for (int i = 0; i < kPageCount; ++i)
    if (frames_[i].visible) last = i;
  return last;
}

int PageDeck::VisibleCount() const {
  int count = 0;
  for (const PageFrame& f : frames_) count += f.visible ? 1 : 0;
  return count;
}

void PageDeck::Reveal(int p) {
  if (p < 0 || p >= kPageCount) return;
  frames_[p].visible = true;
  Notify();
}

void PageDeck::ShowPage(int p) {
  if (p < 0 || p >= kPageCount) return;
  const int cur = VisiblePage();
  // Slides only when exactly one page shows and it is a different page. With none or several
  // visible, or p already showing, p simply becomes the only visible page.
  if (VisibleCount() == 1 && cur != p) {
    PageFrame& next = frames_[p];
    next.width = 0;
    next.visible = true;
    Notify();
    // Step i moves the old page 375 twips further left and shows the new one from kShownLeft +
    // kPageWidth - 375·i, 375·i wide.
    for (int i = 0; i < kSlideSteps; ++i) {
      // Frames are looked up again after each wait: a nested ShowPage may have run in it.
      frames_[cur].left -= kSlideStep;
      frames_[p].left = kShownLeft + kPageWidth - kSlideStep * i;
      frames_[p].width = kSlideStep * i;
      Notify();
      waiter_.WaitMs(1);
    }
    frames_[cur].visible = false;
    frames_[cur].left = kPageParkLeft;
    Notify();
    return;
  }
  for (int i = 0; i < kPageCount; ++i) frames_[i].visible = i == p;
  Notify();
}

}  // namespace ssz
