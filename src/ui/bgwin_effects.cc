#include "ui/bgwin_effects.h"

#include <string>

#include "base/reentry_guard.h"

namespace ssz {

const char16_t kStartSound[] = u"sound/start.mp3";

namespace {
constexpr int kFadeStep = 5;
constexpr int kOpaque = 255;
constexpr char16_t kArrowsRight[] = u">>>";
constexpr char16_t kArrowsLeft[] = u"<<<";
}  // namespace

Text ClockDigits(int value) {
  Text digits;
  if (value < 10) digits = u"0";
  const std::string n = std::to_string(value);
  return digits + Text(n.begin(), n.end());
}

const std::vector<KeepMove>& AnimationFrames() {
  static const std::vector<KeepMove> frames = [] {
    std::vector<KeepMove> f;
    for (const bool rightwards : {true, false}) {
      const bool growRight = !rightwards;  // alignment while the arrows grow
      Text text;
      for (int i = 0; i < 6; ++i) {
        text += rightwards ? kArrowsRight : kArrowsLeft;
        f.push_back({text, growRight});
      }
      for (int i = 1; i <= 6; ++i) f.push_back({text.substr(0, 18 - 3 * i), !growRight});
      // The pause between the two halves: the empty line held for two more ticks.
      if (rightwards) f.insert(f.end(), 2, f.back());
    }
    return f;
  }();
  return frames;
}

BgwinEffects::BgwinEffects(BgwinShell& shell, BgwinTimers& timers, const Clock& clock)
    : shell_(shell), timers_(timers), clock_(clock) {}

void BgwinEffects::SetAlpha(int alpha) {
  alpha_ = alpha;
  // Passed to the system as a byte.
  shell_.SetAlpha(alpha < 0 ? 0 : alpha > kOpaque ? kOpaque : alpha);
}

void BgwinEffects::OnFadeInTick() {
  ReentryGuard guard(fadeInBusy_);
  if (!guard.entered() || !timers_.enabled(BgwinTimer::kFadeIn)) return;
  SetAlpha(alpha_ + kFadeStep);
  if (alpha_ < kOpaque) return;
  shell_.PlaySound(kStartSound);
  timers_.Set(BgwinTimer::kFadeIn, false);
  timers_.Set(BgwinTimer::kStartPause, true);
}

void BgwinEffects::OnFadeOutTick() {
  ReentryGuard guard(fadeOutBusy_);
  if (!guard.entered() || !timers_.enabled(BgwinTimer::kFadeOut)) return;
  SetAlpha(alpha_ - kFadeStep);
  if (alpha_ > 0) return;
  timers_.Set(BgwinTimer::kFadeOut, false);
  shell_.EndProcess();
}

void BgwinEffects::ReadyFadeOut() {
  // A fade-in still under way would undo the fade-out step by step: it ends here.
  timers_.Set(BgwinTimer::kFadeIn, false);
  SetAlpha(kOpaque);
}

void BgwinEffects::OnClockTick() {
  const LocalTime now = clock_.Now();
  hours_ = ClockDigits(now.hour);
  minutes_ = ClockDigits(now.minute);
  colonVisible_ = false;
  shell_.Changed(BgwinArea::kClock);
  timers_.Set(BgwinTimer::kColonBlink, true);
}

void BgwinEffects::OnColonBlinkTick() {
  timers_.Set(BgwinTimer::kColonBlink, false);
  colonVisible_ = true;
  shell_.Changed(BgwinArea::kClock);
}

void BgwinEffects::ShowFrame(const KeepMove& frame) {
  if (keepmove_ == frame) return;
  keepmove_ = frame;
  shell_.Changed(BgwinArea::kAnimation);
}

void BgwinEffects::OnAnimationTick() {
  // A figure still playing is not started again (as a handler never ran nested in itself).
  if (frame_ >= 0) return;
  frame_ = 0;
  ShowFrame(AnimationFrames()[0]);
  timers_.Set(BgwinTimer::kAnimationFrame, true);
}

void BgwinEffects::OnAnimationFrameTick() {
  if (frame_ < 0) return;
  if (++frame_ >= static_cast<int>(AnimationFrames().size())) {
    frame_ = -1;
    timers_.Set(BgwinTimer::kAnimationFrame, false);
    return;
  }
  ShowFrame(AnimationFrames()[frame_]);
}

bool BgwinEffects::IsFlashing(FlashLabel label, int index) const {
  return flashing_.count({label, index}) != 0;
}

void BgwinEffects::OnHover(FlashLabel label, int index) {
  // A movement while the label flashes already leaves the flash as it is.
  if (!flashing_.insert({label, index}).second) return;
  shell_.Changed(BgwinArea::kCaptions);
  timers_.Set(BgwinTimer::kFlash, true);
}

void BgwinEffects::OnFlashTick() {
  timers_.Set(BgwinTimer::kFlash, false);
  if (flashing_.empty()) return;
  flashing_.clear();
  shell_.Changed(BgwinArea::kCaptions);
}

namespace {

// Which flash a label's role gives it; false for labels that do not flash.
bool FlashOf(const PageLabel& label, FlashLabel& flash) {
  switch (label.role) {
    case LabelRole::kWizardNext:
      flash = FlashLabel::kGonext;
      return true;
    case LabelRole::kWizardBack:
      flash = FlashLabel::kGonback;
      return true;
    case LabelRole::kStop:
    case LabelRole::kMinimize:
    case LabelRole::kJiaocheng:
      flash = FlashLabel::kJiaocheng;
      return true;
    case LabelRole::kAddBook:  // addq flashes; s2longadd does not
      flash = FlashLabel::kAddq;
      return label.index == kAddToAnswerBook;
    case LabelRole::kLooklist:
      flash = FlashLabel::kLooklist;
      return true;
    default:
      return false;
  }
}

}  // namespace

void BgwinEffects::OnLabelHover(const PageLabel& label) {
  FlashLabel flash;
  if (FlashOf(label, flash)) OnHover(flash, label.index);
}

uint32_t BgwinEffects::LabelColour(const PageLabel& label) const {
  FlashLabel flash;
  if (!FlashOf(label, flash) || !IsFlashing(flash, label.index)) return label.colour;
  return flash == FlashLabel::kLooklist ? kWhite : kBlack;
}

}  // namespace ssz
