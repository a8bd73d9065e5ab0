#include "ui/bgwin_model.h"

#include "base/reentry_guard.h"
#include "ui/menu.h"
#include "ui/web_links.h"

namespace ssz {

const char16_t kStartSound[] = u"sound/start.mp3";
const char16_t kUnlockSound[] = u"sound/unlock.mp3";
const char16_t kMoveSound[] = u"sound/Move.mp3";
const char16_t kGoodbyeSound[] = u"sound/goodbye.mp3";

const char16_t kPriceHelpText[] =
    u"改价功能帮助：\r\n"
    u"\r\n"
    u"1,请先在淘宝改价窗口登陆；\r\n"
    u"2,如需查看订单，请发送【改价改价】；\r\n"
    u"3,收到订单情况后改价回复【改价 1001 -10】或【改价 1001 +10】。\r\n"
    u"\r\n"
    u"*有新订单会自动发送订单概况；\r\n"
    u"*每个操作有回复格式提醒；\r\n"
    u"*独立程序，不受转发程序影响；\r\n"
    u"*不支持多开。";

namespace {
constexpr int kFadeStep = 5;
constexpr unsigned kLeftButtonUp = 0x0202;  // WM_LBUTTONUP
constexpr char16_t kArrowsRight[] = u">>>";
constexpr char16_t kArrowsLeft[] = u"<<<";
}  // namespace

Text ClockDigits(int value) {
  Text digits;
  if (value < 10) digits = u"0";
  const std::string n = std::to_string(value);
  return digits + Text(n.begin(), n.end());
}

BgwinModel::BgwinModel(BgwinShell& shell, Waiter& waiter, const Clock& clock, SettingsFile& ini)
    : shell_(shell), waiter_(waiter), clock_(clock), ini_(ini), pages_(waiter, [this] {
        shell_.Changed(BgwinArea::kPages);
      }) {}

void BgwinModel::SetTimer(BgwinTimer t, bool on) {
  timers_[static_cast<int>(t)] = on;
  shell_.EnableTimer(t, on);
}

void BgwinModel::SetListkey(bool visible) {
  listkeyVisible_ = visible;
  shell_.Changed(BgwinArea::kListkey);
}

void BgwinModel::SetAlpha(int alpha) {
  alpha_ = alpha;
  // Passed to the system as a byte.
  shell_.SetAlpha(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}

void BgwinModel::Load(TextFiles& files) {
  running_ = 0;
  SetTimer(BgwinTimer::kFadeIn, true);
  SetTimer(BgwinTimer::kClock, true);
  SetTimer(BgwinTimer::kFadeOut, false);
  SetTimer(BgwinTimer::kAnimation, false);
  SetTimer(BgwinTimer::kDismisser, true);
  // Invisible before the window is first shown, so the fade starts from nothing.
  SetAlpha(0);
  LoadStartupSettings(ini_, files, live_);
  trayRegistered_ = shell_.AddTrayIcon();
}

void BgwinModel::OnFadeInTick() {
  ReentryGuard guard(fadeInBusy_);
  if (!guard.entered() || !timerEnabled(BgwinTimer::kFadeIn)) return;
  SetAlpha(alpha_ + kFadeStep);
  if (alpha_ < 255) return;
  shell_.PlaySound(kStartSound);
  waiter_.WaitMs(2000);
  pages_.Reveal(kLockPage);
  SetTimer(BgwinTimer::kFadeIn, false);
  if (autoStart_) shell_.PostAutoStart();
}

void BgwinModel::OnFadeOutTick() {
  ReentryGuard guard(fadeOutBusy_);
  if (!guard.entered() || !timerEnabled(BgwinTimer::kFadeOut)) return;
  SetAlpha(alpha_ - kFadeStep);
  if (alpha_ > 0) return;
  SetTimer(BgwinTimer::kFadeOut, false);
  shell_.EndProcess();
}

void BgwinModel::CloseSequence() {
  shell_.PlaySound(kGoodbyeSound);
  // A fade-in still under way would undo the fade-out step by step: it ends here.
  SetTimer(BgwinTimer::kFadeIn, false);
  SetAlpha(255);
  shell_.RemoveTrayIcon();
  trayRegistered_ = false;
  SetTimer(BgwinTimer::kFadeOut, true);
}

void BgwinModel::OnClockTick() {
  ReentryGuard guard(clockBusy_);
  if (!guard.entered()) return;
  const LocalTime now = clock_.Now();
  hours_ = ClockDigits(now.hour);
  minutes_ = ClockDigits(now.minute);
  colonVisible_ = false;
  shell_.Changed(BgwinArea::kClock);
  waiter_.WaitMs(100);
  colonVisible_ = true;
  shell_.Changed(BgwinArea::kClock);
}

void BgwinModel::AnimationStep(Text text, bool alignRight, uint32_t waitMs) {
  keepmove_.text = std::move(text);
  keepmove_.alignRight = alignRight;
  shell_.Changed(BgwinArea::kAnimation);
  if (waitMs) waiter_.WaitMs(waitMs);
}

void BgwinModel::OnAnimationTick() {
  ReentryGuard guard(animationBusy_);
  if (!guard.entered()) return;
  // ">>>" grows from the left edge, then vanishes towards the right edge; "<<<" the other way.
  for (const bool rightwards : {true, false}) {
    const bool growRight = !rightwards;  // alignment while the arrows grow
    Text text;
    AnimationStep(text, growRight, 0);
    for (int i = 0; i < 6; ++i) {
      text += rightwards ? kArrowsRight : kArrowsLeft;
      AnimationStep(text, growRight, 50);
    }
    for (int i = 1; i <= 6; ++i) AnimationStep(text.substr(0, 18 - 3 * i), !growRight, 50);
    if (rightwards) waiter_.WaitMs(100);
  }
}

void BgwinModel::OnLockpicMove(int x) {
  if (x < 600) {
    lockpicLeft_ = 300;
  } else if (x > 2000 && !listkeyVisible_) {
    SetListkey(true);
    shell_.PlaySound(kUnlockSound);
    pages_.ShowPage(kMenuPage);
    return;
  } else {
    lockpicLeft_ = x - kLockpicWidth / 2;
  }
  shell_.Changed(BgwinArea::kLockpic);
}

void BgwinModel::OnMenuClick(int entry) {
  if (entry < 0 || entry >= kMenuEntryCount) return;
  const MenuEntry& e = MenuEntries()[entry];
  switch (e.action) {
    case MenuAction::kWizard:
      SetListkey(false);
      pages_.ShowPage(kWizardSplashPage);
      waiter_.WaitMs(1500);
      pages_.ShowPage(kWizardFirstPage);
      SetListkey(true);
      break;
    case MenuAction::kShowPage:
      pages_.ShowPage(e.page);
      break;
    case MenuAction::kHideToTray:
      HideToTray();
      break;
    case MenuAction::kClose:
      CloseSequence();
      break;
    case MenuAction::kForum:
      shell_.StartProgram(Text(kBrowserCommand) + kMakerForum, WindowShow::kNormal);
      break;
    case MenuAction::kVisitorLog:
      shell_.StartProgram(u"notepad.exe 来访登记.txt", WindowShow::kNormal);
      break;
    case MenuAction::kAnswerBook:
      shell_.StartProgram(u"notepad.exe 旺旺客服机器人.txt", WindowShow::kNormal);
      break;
    case MenuAction::kStartForwarding:
      StartForwarding();
      break;
    case MenuAction::kPriceTool:
      ClearExchangeKeys(ini_);
      shell_.ShowMessage(kPriceHelpText);
      shell_.OpenInProgramFolderHidden(u"改价.exe");
      break;
  }
}

void BgwinModel::StartForwarding() {
  SetListkey(false);
  pages_.ShowPage(kRunningPage);
  waiter_.WaitMs(300);
  SetTimer(BgwinTimer::kAnimation, true);
  running_ = 1;
  if (startsend_) startsend_();
}

void BgwinModel::StopForwarding() {
  SetListkey(true);
  running_ = 0;
  pages_.ShowPage(kMenuPage);
}

void BgwinModel::GoHome() {
  SetListkey(true);
  shell_.PlaySound(kUnlockSound);
  running_ = 0;
  pages_.ShowPage(kMenuPage);
  SetTimer(BgwinTimer::kAnimation, false);
}

void BgwinModel::OnListkeyClick() {
  if (listkeyVisible_) GoHome();
}

void BgwinModel::OnStopClick() { StopForwarding(); }

void BgwinModel::OnMinimizeClick() { HideToTray(); }

void BgwinModel::HideToTray() {
  // Normally the icon is there since start-up and the shell refuses the duplicate.
  if (shell_.AddTrayIcon()) trayRegistered_ = true;
  // Without an icon there would be no way back to a hidden window: it stays shown.
  if (trayRegistered_) shell_.HideWindow();
}

void BgwinModel::OnLanguageClick(int option) {
  if (option < 0 || option > 2) return;
  // The caption selects "数字", whose own click writes 0; then the caption writes 0 again.
  if (option == 2) OnLanguageClick(0);
  live_.language = option == 1 ? 1 : 0;
  live_.config.chineseIds = live_.language == 1;
  ini_.Write(u"Language", live_.language == 1 ? u"1" : u"0");
  shell_.Changed(BgwinArea::kCaptions);
}

void BgwinModel::OnTrayMouse(unsigned mouseMessage) {
  if (mouseMessage == kLeftButtonUp) shell_.RestoreWindow();
}

void BgwinModel::OnTaskbarCreated() {
  if (timerEnabled(BgwinTimer::kFadeOut)) return;  // closing: the icon is gone for good
  trayRegistered_ = shell_.AddTrayIcon();
}

void BgwinModel::OnAutoStart() {
  if (listkeyVisible_ || running_) return;
  SetListkey(true);
  shell_.PlaySound(kUnlockSound);
  pages_.ShowPage(kMenuPage);
  StartForwarding();
}

void BgwinModel::OnWizardNext(int i) {
  if (i >= 0 && i <= 4) {
    pages_.ShowPage(i + 4);
    shell_.PlaySound(kMoveSound);
  } else if (i == 5) {
    shell_.PlaySound(kUnlockSound);
    pages_.ShowPage(kMenuPage);
  }
}

void BgwinModel::OnWizardBack(int i) {
  if (i < 0 || i > 4) return;
  pages_.ShowPage(i + 3);
  shell_.PlaySound(kMoveSound);
}

namespace {
int FlashKey(FlashLabel label, int index) { return static_cast<int>(label) * 100 + index; }
}  // namespace

bool BgwinModel::IsFlashing(FlashLabel label, int index) const {
  return flashing_.count(FlashKey(label, index)) != 0;
}

void BgwinModel::OnHover(FlashLabel label, int index) {
  const int key = FlashKey(label, index);
  // A movement during the flash's own wait finds the label flashing already: letting it
  // flash again inside that wait would nest without bound while the pointer keeps moving.
  if (!flashing_.insert(key).second) return;
  shell_.Changed(BgwinArea::kCaptions);
  waiter_.WaitMs(50);
  flashing_.erase(key);
  shell_.Changed(BgwinArea::kCaptions);
}

}  // namespace ssz
