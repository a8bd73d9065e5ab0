// The pages mainwin(0..16) of bgwin and ShowPage, the switch that slides the old page out
// to the left while the new one comes in from the right.
#pragma once

#include <array>
#include <functional>

#include "base/clock.h"
#include "ui/bgwin_layout.h"

namespace ssz {

// One page frame: visibility and its horizontal place (twips from the window's left).
struct PageFrame {
  bool visible = false;
  int left = kPageParkLeft;
  int width = kPageWidth;
};

class PageDeck {
 public:
  // `changed` runs after every change of a frame (the view moves its page windows).
  PageDeck(Waiter& waiter, std::function<void()> changed)
      : waiter_(waiter), changed_(std::move(changed)) {}

  // Makes page p the only visible one; slides when exactly one other page is visible.
  void ShowPage(int p);
  // Makes page p visible in place, leaving the others as they are (the lock page at the
  // end of the fade-in).
  void Reveal(int p);

  const PageFrame& frame(int p) const { return frames_[p]; }
  // The visible page with the highest number; -1 when none is visible.
  int VisiblePage() const;
  int VisibleCount() const;

  static constexpr int kSlideSteps = 10;
  static constexpr int kSlideStep = 375;  // twips per step
  static constexpr int kShownLeft = 250;  // where a slid-in page stands

 private:
  void Notify() {
    if (changed_) changed_();
  }
  Waiter& waiter_;
  std::function<void()> changed_;
  std::array<PageFrame, kPageCount> frames_{};
};

}  // namespace ssz
