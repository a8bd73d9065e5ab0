#include "ui/bgwin_model.h"

#include "base/reentry_guard.h"
#include "settings/books.h"
#include "settings/ini_settings_file.h"
#include "settings/line_breaks.h"
#include "ui/menu.h"
#include "ui/publisher.h"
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
  files_ = &files;
  LoadStartupSettings(ini_, files, live_);
  shell_.Changed(BgwinArea::kEditors);
  trayRegistered_ = shell_.AddTrayIcon();
}

void BgwinModel::OnFadeInTick() {
  ReentryGuard guard(fadeInBusy_);
  if (!guard.entered() || !timerEnabled(BgwinTimer::kFadeIn)) return;
  SetAlpha(alpha_ + kFadeStep);
  if (alpha_ < 255) return;
  shell_.PlaySound(kStartSound);
  SetTimer(BgwinTimer::kFadeIn, false);
  SetTimer(BgwinTimer::kStartPause, true);
}

void BgwinModel::OnStartPauseTick() {
  if (!timerEnabled(BgwinTimer::kStartPause)) return;
  SetTimer(BgwinTimer::kStartPause, false);
  pages_.Reveal(kLockPage);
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
  const LocalTime now = clock_.Now();
  hours_ = ClockDigits(now.hour);
  minutes_ = ClockDigits(now.minute);
  colonVisible_ = false;
  shell_.Changed(BgwinArea::kClock);
  SetTimer(BgwinTimer::kColonBlink, true);
}

void BgwinModel::OnColonBlinkTick() {
  SetTimer(BgwinTimer::kColonBlink, false);
  colonVisible_ = true;
  shell_.Changed(BgwinArea::kClock);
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

void BgwinModel::ShowFrame(const KeepMove& frame) {
  if (keepmove_ == frame) return;
  keepmove_ = frame;
  shell_.Changed(BgwinArea::kAnimation);
}

void BgwinModel::OnAnimationTick() {
  // A figure still playing is not started again (as a handler never ran nested in itself).
  if (frame_ >= 0) return;
  frame_ = 0;
  ShowFrame(AnimationFrames()[0]);
  SetTimer(BgwinTimer::kAnimationFrame, true);
}

void BgwinModel::OnAnimationFrameTick() {
  if (frame_ < 0) return;
  if (++frame_ >= static_cast<int>(AnimationFrames().size())) {
    frame_ = -1;
    SetTimer(BgwinTimer::kAnimationFrame, false);
    return;
  }
  ShowFrame(AnimationFrames()[frame_]);
}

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
  // A movement while the label flashes already leaves the flash as it is.
  if (!flashing_.insert(FlashKey(label, index)).second) return;
  shell_.Changed(BgwinArea::kCaptions);
  SetTimer(BgwinTimer::kFlash, true);
}

void BgwinModel::OnFlashTick() {
  SetTimer(BgwinTimer::kFlash, false);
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
      return label.index == 0;
    case LabelRole::kLooklist:
      flash = FlashLabel::kLooklist;
      return true;
    default:
      return false;
  }
}

}  // namespace

void BgwinModel::OnLabelHover(const PageLabel& label) {
  FlashLabel flash;
  if (FlashOf(label, flash)) OnHover(flash, label.index);
}

uint32_t BgwinModel::LabelColour(const PageLabel& label) const {
  FlashLabel flash;
  if (!FlashOf(label, flash) || !IsFlashing(flash, label.index)) return label.colour;
  return flash == FlashLabel::kLooklist ? kWhite : kBlack;
}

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

void BgwinModel::OnCopyLabel(int index) {
  Text copied, message;
  if (index == 2) {
    copied = u"接线专员";
    message = u"【接线专员】已经复制到粘贴板，打开旺旺添加好友窗口直接粘贴即可。";
  } else if (index == 3) {
    copied = publisher::kRelayQq;
    message = u"【" + copied + u"】已经复制到粘贴板，打开QQ添加好友窗口直接粘贴即可。";
  } else if (index == 4) {
    copied = publisher::kRelayFetion;
    message = u"【" + copied + u"】已经复制到粘贴板，打开飞信添加好友窗口直接粘贴即可。";
  } else {
    return;
  }
  shell_.CopyToClipboard(copied);
  shell_.ShowMessage(message);
}

Text& BgwinModel::EditorSlot(Editor editor) {
  RelayConfig& c = live_.config;
  switch (editor) {
    case Editor::kQQ:
      return c.qq;
    case Editor::kQQnick:
      return c.qqNick;
    case Editor::kFX:
      return c.fx;
    case Editor::kFXnick:
      return c.fxNick;
    case Editor::kHello1:
      return c.hello1;
    case Editor::kHello2:
      return c.hello2;
    case Editor::kOuttime:
      return c.outtime;
    case Editor::kQalist:
      return c.qalist;
    case Editor::kS2long:
      return c.s2long;
    default:
      return scratch_[static_cast<int>(editor)];
  }
}

const Text& BgwinModel::EditorText(Editor editor) const {
  return const_cast<BgwinModel*>(this)->EditorSlot(editor);
}

void BgwinModel::OnEditorChange(Editor editor, TextView text) {
  const EditorSpec& spec = SpecOf(editor);
  if (spec.kind == EditorKind::kReadOnly) return;  // changed only by the add buttons
  Text& slot = EditorSlot(editor);
  if (slot == text) return;
  slot = Text(text);
  if (spec.key)
    ini_.Write(spec.key, spec.kind == EditorKind::kMultiLine ? EncodeLineBreaks(slot) : slot);
}

bool BgwinModel::ChoiceSelected(Choice choice) const {
  const RelayConfig& c = live_.config;
  switch (choice) {
    case Choice::kTimeout10:
      return c.timeoutOption == 0;
    case Choice::kTimeout20:
      return c.timeoutOption == 1;
    case Choice::kTimeout30:
      return c.timeoutOption == 2;
    case Choice::kCheckClosew:
      return c.closeOnTimeout;
    case Choice::kGuestlist:
      return c.guestlist;
  }
  return false;
}

void BgwinModel::OnChoiceClick(Choice choice) {
  RelayConfig& c = live_.config;
  switch (choice) {
    case Choice::kTimeout10:
    case Choice::kTimeout20:
    case Choice::kTimeout30:
      c.timeoutOption = static_cast<int>(choice) - static_cast<int>(Choice::kTimeout10);
      ini_.Write(u"feixin", Text(1, static_cast<char16_t>(u'0' + c.timeoutOption)));
      break;
    case Choice::kCheckClosew:
      c.closeOnTimeout = !c.closeOnTimeout;
      ini_.Write(u"Check_closew", c.closeOnTimeout ? u"1" : u"0");
      break;
    case Choice::kGuestlist:
      c.guestlist = !c.guestlist;
      ini_.Write(u"guestlist", c.guestlist ? u"1" : u"0");
      break;
  }
  shell_.Changed(BgwinArea::kEditors);
}

Text BookNotSavedText(TextView fileName) {
  return Text(u"无法写入“") + Text(fileName) +
         u"”（文件或文件夹可能是只读的），这一条没有添加。\r\n请检查程序文件夹后再试。";
}

void BgwinModel::OnAddClick(int book) {
  if (book != 0 && book != 1) return;
  const BookFiles& files = book == 0 ? kAnswerBook : kPhraseBook;
  const Editor key = book == 0 ? Editor::kQuess : Editor::kS2longs;
  const Editor value = book == 0 ? Editor::kAnswers : Editor::kS2longl;
  const Editor list = book == 0 ? Editor::kQalist : Editor::kS2long;
  AddOutcome outcome = AddOutcome::kMissingInput;
  if (!EditorText(key).empty() && !EditorText(value).empty())
    outcome =
        files_ ? AddBookEntry(*files_, files, EditorText(key), EditorText(value), EditorSlot(list))
               : AddOutcome::kWriteFailed;
  switch (outcome) {
    case AddOutcome::kMissingInput:
      shell_.ShowMessage(files.missingInput);
      return;
    case AddOutcome::kWriteFailed:
      // Both editors keep their text, so the seller can try again.
      shell_.ShowMessage(BookNotSavedText(files.fileName));
      return;
    case AddOutcome::kAdded:
      EditorSlot(key).clear();
      EditorSlot(value).clear();
      shell_.Changed(BgwinArea::kEditors);
      return;
  }
}

void BgwinModel::OnSettingsWriteFailed() {
  if (shown_) {
    shell_.ShowMessage(kSettingsNotSaved);
  } else {
    notSavedPending_ = true;
  }
}

void BgwinModel::OnShown() {
  shown_ = true;
  if (!notSavedPending_) return;
  notSavedPending_ = false;
  shell_.ShowMessage(kSettingsNotSaved);
}

}  // namespace ssz
