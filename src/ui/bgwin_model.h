// The main window bgwin as a portable model: it coordinates the pages (lock page, menu,
// wizard, running page) with the start and stop of forwarding, and hands the timed effects
// and the settings form to their own rooms. The Win32 view draws it and forwards events;
// everything here is testable on virtual time.
#pragma once

#include <functional>

#include "base/clock.h"
#include "relay/relay_config.h"
#include "relay/relay_engine.h"
#include "settings/settings_file.h"
#include "settings/text_files.h"
#include "ui/bgwin_effects.h"
#include "ui/bgwin_shell.h"
#include "ui/bgwin_timers.h"
#include "ui/editors.h"
#include "ui/page_deck.h"
#include "ui/page_labels.h"
#include "ui/settings_form.h"
#include "ui/startup_settings.h"

namespace ssz {

// The help text shown before 改价 is started.
extern const char16_t kPriceHelpText[];
// The sounds, relative to the current folder (the start sound: bgwin_effects.h).
extern const char16_t kUnlockSound[], kMoveSound[], kGoodbyeSound[];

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
  void OnFadeInTick() { effects_.OnFadeInTick(); }
  void OnFadeOutTick() { effects_.OnFadeOutTick(); }
  void OnClockTick() { effects_.OnClockTick(); }
  void OnAnimationTick() { effects_.OnAnimationTick(); }
  void OnAnimationFrameTick() { effects_.OnAnimationFrameTick(); }
  void OnColonBlinkTick() { effects_.OnColonBlinkTick(); }
  void OnStartPauseTick();
  void OnFlashTick() { effects_.OnFlashTick(); }
  void OnTimer(BgwinTimer timer);  // any of the above by its timer

  // The user.
  void OnLockpicMove(int xTwips);  // pointer over the lock picture, X from the page's left
  void OnMenuClick(int entry);
  void OnListkeyClick();   // the home hot spot: GoHome
  void OnStopClick();      // "停止转发"
  void OnMinimizeClick();  // "最小化" on the running page
  void OnWizardNext(int i);
  void OnWizardBack(int i);
  void OnHover(FlashLabel label, int index) { effects_.OnHover(label, index); }
  // A click on a page's label, and the pointer moving over it: what the label's role does.
  void OnLabelClick(const PageLabel& label);
  void OnLabelHover(const PageLabel& label) { effects_.OnLabelHover(label); }
  // The colour a label is drawn in now (its flash colour while it flashes).
  uint32_t LabelColour(const PageLabel& label) const { return effects_.LabelColour(label); }
  // Editors: a change of an editor's text by the seller, written through to setup.ini.
  void OnEditorChange(Editor editor, TextView text) { form_.OnEditorChange(editor, text); }
  // A click on a check box (toggles it) or an option button (selects it), written through.
  void OnChoiceClick(Choice choice) { form_.OnChoiceClick(choice); }
  // addq (0, the answer book) and s2longadd (1, the phrase book).
  void OnAddClick(int book) { form_.OnAddClick(book); }
  // Label2, Label3, Label4: copy "接线专员" or the relay service's numbers.
  void OnCopyLabel(int index);
  void OnLinkClick(WebLink link);
  // setup.ini could not be written: told once the window is shown, never inside loading.
  void OnSettingsWriteFailed() { form_.OnSettingsWriteFailed(); }
  // The window is on the screen: anything held back while loading is shown now.
  void OnShown() { form_.OnShown(); }
  // Option2(option): 0 "数字", 1 "中文", 2 the group's caption.
  void OnLanguageClick(int option) { form_.OnLanguageClick(option); }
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
  // RelayConfigSource: the settings form's live values.
  const RelayConfig& Current() const override { return form_.Current(); }

  // The rooms.
  const BgwinEffects& effects() const { return effects_; }
  const SettingsForm& form() const { return form_; }

  // State for the view and the tests.
  const PageDeck& pages() const { return pages_; }
  int running() const { return running_; }
  bool listkeyVisible() const { return listkeyVisible_; }
  bool timerEnabled(BgwinTimer t) const { return timers_.enabled(t); }
  int alpha() const { return effects_.alpha(); }
  int lockpicLeft() const { return lockpicLeft_; }
  const Text& hours() const { return effects_.hours(); }
  const Text& minutes() const { return effects_.minutes(); }
  bool colonVisible() const { return effects_.colonVisible(); }
  const KeepMove& keepmove() const { return effects_.keepmove(); }
  bool IsFlashing(FlashLabel label, int index) const { return effects_.IsFlashing(label, index); }
  bool trayIconRegistered() const { return trayRegistered_; }
  const LiveSettings& live() const { return form_.live(); }
  const Text& EditorText(Editor editor) const { return form_.EditorText(editor); }
  bool ChoiceSelected(Choice choice) const { return form_.ChoiceSelected(choice); }

 private:
  void SetListkey(bool visible);

  BgwinShell& shell_;
  Waiter& waiter_;
  SettingsFile& ini_;
  BgwinTimers timers_;
  BgwinEffects effects_;
  SettingsForm form_;
  PageDeck pages_;
  std::function<void()> startsend_;

  int running_ = 0;  // Running: 16-bit flag, 1 while forwarding is wanted
  bool listkeyVisible_ = false;
  int lockpicLeft_ = kLockpicDesignLeft;
  bool trayRegistered_ = false;
  bool autoStart_ = false;
};

}  // namespace ssz
