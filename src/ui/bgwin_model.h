// The main window bgwin as a portable model: its pages, lock page, clock, menu, running
// page and the start and stop of forwarding. The Win32 view draws it and forwards events;
// everything here is testable on virtual time.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "base/clock.h"
#include "relay/relay_config.h"
#include "relay/relay_engine.h"
#include "settings/settings_file.h"
#include "settings/text_files.h"
#include "ui/bgwin_shell.h"
#include "ui/editors.h"
#include "ui/page_deck.h"
#include "ui/page_labels.h"
#include "ui/startup_settings.h"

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

// Shown when an entry could not be added to a book's file.
Text BookNotSavedText(TextView fileName);

// Hours or minutes of the clock: two digits, "09" at nine.
Text ClockDigits(int value);

// The help text shown before 改价 is started.
extern const char16_t kPriceHelpText[];
// The sounds, relative to the current folder.
extern const char16_t kStartSound[], kUnlockSound[], kMoveSound[], kGoodbyeSound[];

class BgwinModel : public RelayHost, public RelayConfigSource {
 public:
  BgwinModel(BgwinShell& shell, Waiter& waiter, const Clock& clock, SettingsFile& ini);

  // The relay loop that StartForwarding calls (startsend with its seams).
  void SetRelay(std::function<void()> startsend) { startsend_ = std::move(startsend); }
  // After the fade-in, unlock and start forwarding as if "开 始" had been clicked.
  void SetAutoStart(bool on) { autoStart_ = on; }

  // The window's load: flag, timers, opacity, settings and books, mailbox, tray icon.
  void Load(TextFiles& files);

  // Timers; each handler returns at once when it is already running further up the stack.
  void OnFadeInTick();
  void OnFadeOutTick();
  void OnClockTick();
  void OnAnimationTick();
  void OnAnimationFrameTick();
  void OnColonBlinkTick();
  void OnStartPauseTick();
  void OnFlashTick();
  void OnTimer(BgwinTimer timer);  // any of the above by its timer

  // The user.
  void OnLockpicMove(int xTwips);  // pointer over the lock picture, X from the page's left
  void OnMenuClick(int entry);
  void OnListkeyClick();   // the home hot spot: GoHome
  void OnStopClick();      // "停止转发"
  void OnMinimizeClick();  // "最小化" on the running page
  void OnWizardNext(int i);
  void OnWizardBack(int i);
  void OnHover(FlashLabel label, int index);
  // A click on a page's label, and the pointer moving over it: what the label's role does.
  void OnLabelClick(const PageLabel& label);
  void OnLabelHover(const PageLabel& label);
  // The colour a label is drawn in now (its flash colour while it flashes).
  uint32_t LabelColour(const PageLabel& label) const;
  // Editors: a change of an editor's text by the seller, written through to setup.ini.
  void OnEditorChange(Editor editor, TextView text);
  // A click on a check box (toggles it) or an option button (selects it), written through.
  void OnChoiceClick(Choice choice);
  // addq (0, the answer book) and s2longadd (1, the phrase book).
  void OnAddClick(int book);
  // Label2, Label3, Label4: copy "接线专员" or the relay service's numbers.
  void OnCopyLabel(int index);
  void OnLinkClick(WebLink link);
  // setup.ini could not be written: told once the window is shown, never inside loading.
  void OnSettingsWriteFailed();
  // The window is on the screen: anything held back while loading is shown now.
  void OnShown();
  void OnLanguageClick(int option);  // Option2(option): 0 "数字", 1 "中文", 2 the group's caption
  void OnTrayMouse(unsigned mouseMessage);
  void OnTaskbarCreated();  // the shell restarted: the icon is registered again
  void OnAutoStart();
  void CloseSequence();  // the window's unload, and the menu's "关 闭"

  // The operations of the page model.
  void ShowPage(int p) { pages_.ShowPage(p); }
  void StartForwarding();
  void StopForwarding();
  void HideToTray();

  // RelayHost: what the relay loop needs of the window.
  bool Running() const override { return running_ != 0; }
  // GoHome, the home hot spot's action, also run by the relay loop when it ends: home hot
  // spot visible, unlock sound, Running = 0, the menu, running animation off.
  void GoHome() override;
  void ShowMessage(TextView text) override { shell_.ShowMessage(text); }
  bool StartProgram(TextView commandLine) override {
    return shell_.StartProgram(commandLine, WindowShow::kMinimized);
  }
  // RelayConfigSource: the live values of the editors.
  const RelayConfig& Current() const override { return live_.config; }

  // State for the view and the tests.
  const PageDeck& pages() const { return pages_; }
  int running() const { return running_; }
  bool listkeyVisible() const { return listkeyVisible_; }
  bool timerEnabled(BgwinTimer t) const { return timers_[static_cast<int>(t)]; }
  int alpha() const { return alpha_; }
  int lockpicLeft() const { return lockpicLeft_; }
  const Text& hours() const { return hours_; }
  const Text& minutes() const { return minutes_; }
  bool colonVisible() const { return colonVisible_; }
  const KeepMove& keepmove() const { return keepmove_; }
  bool IsFlashing(FlashLabel label, int index) const;
  bool trayIconRegistered() const { return trayRegistered_; }
  const LiveSettings& live() const { return live_; }
  const Text& EditorText(Editor editor) const;
  bool ChoiceSelected(Choice choice) const;

 private:
  void SetTimer(BgwinTimer t, bool on);
  void SetListkey(bool visible);
  void SetAlpha(int alpha);
  void ShowFrame(const KeepMove& frame);
  Text& EditorSlot(Editor editor);

  BgwinShell& shell_;
  Waiter& waiter_;
  const Clock& clock_;
  SettingsFile& ini_;
  PageDeck pages_;
  std::function<void()> startsend_;
  LiveSettings live_;
  TextFiles* files_ = nullptr;
  std::array<Text, kEditorCount> scratch_;  // editors that hold no setting (quess, answers, ...)
  bool shown_ = false;
  bool notSavedPending_ = false;

  int running_ = 0;  // Running: 16-bit flag, 1 while forwarding is wanted
  bool listkeyVisible_ = false;
  bool timers_[kBgwinTimerCount] = {};
  int alpha_ = 0;  // WindowAlpha
  int lockpicLeft_ = kLockpicDesignLeft;
  Text hours_ = u"24", minutes_ = u"24";
  bool colonVisible_ = true;
  KeepMove keepmove_;
  int frame_ = -1;  // the animation frame shown; -1 while no figure plays
  std::set<int> flashing_;
  bool trayRegistered_ = false;
  bool autoStart_ = false;
  bool fadeInBusy_ = false, fadeOutBusy_ = false;
};

}  // namespace ssz
