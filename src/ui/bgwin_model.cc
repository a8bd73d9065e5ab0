/*
 * Drives the main window's pages, tray icon and forwarding state from timer ticks, clicks and
 * lock-picture drags. It owns the timers, the effects, the form and the page stack, all built over
 * the same shell. Each handler changes its state and then tells the shell which area changed or
 * what to play, start or show. Load must run first: it starts the fade-in, clock and dismisser
 * timers. CloseSequence must run last: its fade-out timer ends the process.
 */
#include "ui/bgwin_model.h"

#include "base/tray_mouse.h"
#include "ui/menu.h"
#include "ui/publisher.h"
#include "ui/web_links.h"

namespace ssz {

const char16_t kUnlockSound[] = u"sound/unlock.mp3";
const char16_t kMoveSound[] = u"sound/Move.mp3";
const char16_t kGoodbyeSound[] = u"sound/goodbye.mp3";

// Shown in a message box just before 改价.exe is started from the menu.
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

// gonext(i) stands on wizard step i + 1 (page kWizardFirstPage + i) and shows the next step;
// gonback(i) stands on step i + 2 and shows step i + 1. The last next label, "【完 成】",
// is gonext(kWizardFinish).
constexpr int kWizardFinish = kWizardLastPage - kWizardFirstPage;
// gonext(0) stands on page 3 and leads to page 4; gonback(0) stands on page 4 and leads back to
// page 3.
constexpr int PageAfterNext(int gonext) { return kWizardFirstPage + gonext + 1; }
constexpr int PageAfterBack(int gonback) { return kWizardFirstPage + gonback; }

// The lock picture springs back left of this point and unlocks the window right of the other
// (twips from the lock page's left edge).
constexpr int kLockpicSpringBackX = 600;
// The picture's Left after it springs back.
constexpr int kLockpicSpringBackLeft = 300;
constexpr int kUnlockX = 2000;

}  // namespace

// pages_ is given a callback that marks the pages area changed, so every page switch repaints that
// area.
BgwinModel::BgwinModel(BgwinShell& shell, Waiter& waiter, const Clock& clock, SettingsFile& ini)
    : shell_(shell),
      waiter_(waiter),
      ini_(ini),
      timers_(shell),
      effects_(shell, timers_, clock),
      form_(shell, ini),
      pages_(waiter, [this] { shell_.Changed(BgwinArea::kPages); }) {}

void BgwinModel::SetListkey(bool visible) {
  listkeyVisible_ = visible;
  shell_.Changed(BgwinArea::kListkey);
}

// Resets forwarding and the timers to their start state. The tray result is kept so that
// HideToTray knows whether a hidden window could be brought back.
void BgwinModel::Load(TextFiles& files) {
  running_ = 0;
  timers_.Set(BgwinTimer::kFadeIn, true);
  timers_.Set(BgwinTimer::kClock, true);
  timers_.Set(BgwinTimer::kFadeOut, false);
  timers_.Set(BgwinTimer::kAnimation, false);
  timers_.Set(BgwinTimer::kDismisser, true);
  // Invisible before the window is first shown, so the fade starts from nothing.
  effects_.SetAlpha(0);
  form_.Load(files);
  trayRegistered_ = shell_.AddTrayIcon();
}

// One-shot: a tick that arrives after the timer was switched off does nothing. Otherwise it turns
// itself off, reveals the lock page and, with autoStart_, posts the automatic start.
void BgwinModel::OnStartPauseTick() {
  if (!timers_.enabled(BgwinTimer::kStartPause)) return;
  timers_.Set(BgwinTimer::kStartPause, false);
  pages_.Reveal(kLockPage);
  if (autoStart_) shell_.PostAutoStart();
}

// ReadyFadeOut runs before the fade-out timer is switched on, so the fade always starts at 255. At
// 5 per tick it takes 51 ticks to reach 0.
void BgwinModel::CloseSequence() {
  shell_.PlaySound(kGoodbyeSound);
  effects_.ReadyFadeOut();
  shell_.RemoveTrayIcon();
  trayRegistered_ = false;
  timers_.Set(BgwinTimer::kFadeOut, true);
}

// Each timer goes to its own handler; the dismisser's tick is left to the window.
void BgwinModel::OnTimer(BgwinTimer timer) {
  switch (timer) {
    case BgwinTimer::kFadeIn:
      return OnFadeInTick();
    case BgwinTimer::kFadeOut:
      return OnFadeOutTick();
    case BgwinTimer::kClock:
      return OnClockTick();
    case BgwinTimer::kAnimation:
      return OnAnimationTick();
    case BgwinTimer::kAnimationFrame:
      return OnAnimationFrameTick();
    case BgwinTimer::kColonBlink:
      return OnColonBlinkTick();
    case BgwinTimer::kStartPause:
      return OnStartPauseTick();
    case BgwinTimer::kFlash:
      return OnFlashTick();
    case BgwinTimer::kDismisser:
      return;  // the window's own sweep
  }
}

// x is in twips from the lock page's left edge. At x = 400 the picture springs back to 300. At x =
// 1200 it follows the pointer: 1200 - 675/2 = 863. Past 2000 it unlocks, but only while the
// listkey is hidden.
void BgwinModel::OnLockpicMove(int x) {
  if (x < kLockpicSpringBackX) {
    lockpicLeft_ = kLockpicSpringBackLeft;
  } else if (x > kUnlockX && !listkeyVisible_) {
    SetListkey(true);
    shell_.PlaySound(kUnlockSound);
    pages_.ShowPage(kMenuPage);
    return;
  } else {
    lockpicLeft_ = x - kLockpicWidth / 2;
  }
  shell_.Changed(BgwinArea::kLockpic);
}

// Out-of-range entries are ignored. The wizard hides the listkey for the 1500 ms splash and shows
// it again on step 1.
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
      OnLinkClick(WebLink::kForum);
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

// The running page is shown and the wait of 300 ms passes before the animation timer starts and
// startsend_ is called.
void BgwinModel::StartForwarding() {
  SetListkey(false);
  pages_.ShowPage(kRunningPage);
  waiter_.WaitMs(300);
  timers_.Set(BgwinTimer::kAnimation, true);
  running_ = 1;
  if (startsend_) startsend_();
}

void BgwinModel::StopForwarding() {
  SetListkey(true);
  running_ = 0;
  pages_.ShowPage(kMenuPage);
}

// Unlike StopForwarding, this also switches the animation timer off.
void BgwinModel::GoHome() {
  SetListkey(true);
  shell_.PlaySound(kUnlockSound);
  running_ = 0;
  pages_.ShowPage(kMenuPage);
  timers_.Set(BgwinTimer::kAnimation, false);
}

// The home hot spot acts only once the window is unlocked.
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

// Only a left-button release on the icon restores the window.
void BgwinModel::OnTrayMouse(unsigned mouseMessage) {
  if (mouseMessage == kTrayLeftButtonUp) shell_.RestoreWindow();
}

// The taskbar was recreated and the icon lost, so it is added again, except while closing.
void BgwinModel::OnTaskbarCreated() {
  if (timers_.enabled(BgwinTimer::kFadeOut)) return;  // closing: the icon is gone for good
  trayRegistered_ = shell_.AddTrayIcon();
}

// Ignored once the window is unlocked or forwarding runs. Otherwise it unlocks the same way as a
// slide, then starts forwarding.
void BgwinModel::OnAutoStart() {
  if (listkeyVisible_ || running_) return;
  SetListkey(true);
  shell_.PlaySound(kUnlockSound);
  pages_.ShowPage(kMenuPage);
  StartForwarding();
}

// With kWizardFinish = 5, gonext(0..4) moves one step with the move sound, gonext(5) returns to
// the menu, and any other index does nothing.
void BgwinModel::OnWizardNext(int i) {
  if (i >= 0 && i < kWizardFinish) {
    pages_.ShowPage(PageAfterNext(i));
    shell_.PlaySound(kMoveSound);
  } else if (i == kWizardFinish) {
    shell_.PlaySound(kUnlockSound);
    pages_.ShowPage(kMenuPage);
  }
}

// Only gonback(0..4) exists; gonback(4), standing on page 8, shows page 7.
void BgwinModel::OnWizardBack(int i) {
  if (i < 0 || i >= kWizardFinish) return;
  pages_.ShowPage(PageAfterBack(i));
  shell_.PlaySound(kMoveSound);
}

// Plain text labels do nothing. Link and jiaocheng labels open the browser only when they carry a
// link.
void BgwinModel::OnLabelClick(const PageLabel& label) {
  switch (label.role) {
    case LabelRole::kText:
      return;
    case LabelRole::kWizardNext:
      return OnWizardNext(label.index);
    case LabelRole::kWizardBack:
      return OnWizardBack(label.index);
    case LabelRole::kStop:
      return OnStopClick();
    case LabelRole::kMinimize:
      return OnMinimizeClick();
    case LabelRole::kJiaocheng:
    case LabelRole::kLink:
      if (label.link) OnLinkClick(*label.link);
      return;
    case LabelRole::kTestSend:
      return StartForwarding();
    case LabelRole::kLanguage:
      return OnLanguageClick(label.index);
    case LabelRole::kCopy:
      return OnCopyLabel(label.index);
    case LabelRole::kLooklist:
      shell_.StartProgram(u"notepad.exe 来访登记.txt", WindowShow::kNormal);
      return;
    case LabelRole::kAddBook:
      return OnAddClick(label.index);
  }
}

void BgwinModel::OnLinkClick(WebLink link) {
  shell_.StartProgram(BrowserCommandLine(link), WindowShow::kNormal);
}

// Only the three copy indices act; any other index returns before the clipboard or a message is
// touched.
void BgwinModel::OnCopyLabel(int index) {
  Text copied, message;
  if (index == kCopyRelayAccount) {
    copied = u"接线专员";
    message = u"【接线专员】已经复制到粘贴板，打开旺旺添加好友窗口直接粘贴即可。";
  } else if (index == kCopyRelayQq) {
    copied = publisher::kRelayQq;
    message = u"【" + copied + u"】已经复制到粘贴板，打开QQ添加好友窗口直接粘贴即可。";
  } else if (index == kCopyRelayFetion) {
    copied = publisher::kRelayFetion;
    message = u"【" + copied + u"】已经复制到粘贴板，打开飞信添加好友窗口直接粘贴即可。";
  } else {
    return;
  }
  shell_.CopyToClipboard(copied);
  shell_.ShowMessage(message);
}

}  // namespace ssz
