// The main window's timed effects: the fades, the clock with its blinking colon, the running
// animation and the hover flash of labels. Each tick changes what the window shows and tells
// the shell; none of them waits, so a wait under way elsewhere returns on time.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/text.h"
#include "ui/bgwin_shell.h"
#include "ui/bgwin_timers.h"
#include "ui/page_labels.h"

namespace ssz {

// Labels that flash while the pointer moves over them.
enum class FlashLabel { kMenuCaption, kJiaocheng, kGonext, kGonback, kAddq, kLooklist };

// The running animation's label keepmove.
struct KeepMove {
  Text text;
  bool alignRight = false;
  bool operator==(const KeepMove&) const = default;
};

// The running animation's figure, one entry per tick of its frame timer (50 ms): ">>>"
// grows from the left edge and vanishes towards the right, a pause of 100 ms, then "<<<"
// grows from the right edge and vanishes towards the left.
const std::vector<KeepMove>& AnimationFrames();

// Hours or minutes of the clock: two digits, "09" at nine.
Text ClockDigits(int value);

extern const char16_t kStartSound[];

class BgwinEffects {
 public:
  BgwinEffects(BgwinShell& shell, BgwinTimers& timers, const Clock& clock);
  BgwinEffects(const BgwinEffects&) = delete;
  BgwinEffects& operator=(const BgwinEffects&) = delete;

  // Fades: the window's opacity, 0 to 255, in steps of 5 per tick.
  void SetAlpha(int alpha);
  // At full opacity: the start sound, then the start pause before the lock page.
  void OnFadeInTick();
  // At nothing: the process ends.
  void OnFadeOutTick();
  // The close sequence's start: a fade-in under way ends and the window is opaque; the
  // fade-out runs from there once its timer is on.
  void ReadyFadeOut();
  int alpha() const { return alpha_; }

  // The clock: the time's digits, and the colon hidden until its blink tick.
  void OnClockTick();
  void OnColonBlinkTick();
  const Text& hours() const { return hours_; }
  const Text& minutes() const { return minutes_; }
  bool colonVisible() const { return colonVisible_; }

  // The running animation: a figure starts on the animation timer and plays one frame per
  // tick of its frame timer.
  void OnAnimationTick();
  void OnAnimationFrameTick();
  const KeepMove& keepmove() const { return keepmove_; }

  // The hover flash: a label flashes from a movement over it until the flash timer's tick.
  void OnHover(FlashLabel label, int index);
  void OnLabelHover(const PageLabel& label);
  void OnFlashTick();
  bool IsFlashing(FlashLabel label, int index) const;
  // The colour a label is drawn in now (its flash colour while it flashes).
  uint32_t LabelColour(const PageLabel& label) const;

 private:
  void ShowFrame(const KeepMove& frame);

  BgwinShell& shell_;
  BgwinTimers& timers_;
  const Clock& clock_;
  int alpha_ = 0;  // WindowAlpha
  bool fadeInBusy_ = false, fadeOutBusy_ = false;
  Text hours_ = u"24", minutes_ = u"24";
  bool colonVisible_ = true;
  KeepMove keepmove_;
  int frame_ = -1;  // the animation frame shown; -1 while no figure plays
  std::set<std::pair<FlashLabel, int>> flashing_;
};

}  // namespace ssz
