// The settings form of the main window: the wizard's and the phrase book page's editors,
// check boxes and option buttons, and the number format choice of the running page. It owns
// the live settings: each change of the seller's is written through to setup.ini at once, and
// the relay loop takes its settings from here, never from the file.
#pragma once

#include <array>

#include "relay/relay_config.h"
#include "settings/settings_file.h"
#include "settings/text_files.h"
#include "ui/bgwin_shell.h"
#include "ui/editors.h"
#include "ui/startup_settings.h"

namespace ssz {

// Shown when an entry could not be added to a book's file.
Text BookNotSavedText(TextView fileName);

class SettingsForm : public RelayConfigSource {
 public:
  SettingsForm(BgwinShell& shell, SettingsFile& ini);
  SettingsForm(const SettingsForm&) = delete;
  SettingsForm& operator=(const SettingsForm&) = delete;

  // The window's load: every setting and both books into the controls.
  void Load(TextFiles& files);

  // A change of an editor's text by the seller, written through to setup.ini.
  void OnEditorChange(Editor editor, TextView text);
  // A click on a check box (toggles it) or an option button (selects it), written through.
  void OnChoiceClick(Choice choice);
  // Option2(option): 0 "数字", 1 "中文", 2 the group's caption.
  void OnLanguageClick(int option);
  // addq (kAddToAnswerBook) and s2longadd (kAddToPhraseBook).
  void OnAddClick(int book);
  // setup.ini could not be written: told once the window is shown, never inside loading.
  void OnSettingsWriteFailed();
  // The window is on the screen: a failure held back while loading is shown now.
  void OnShown();

  // RelayConfigSource: the live values of the controls.
  const RelayConfig& Current() const override { return live_.config; }
  const LiveSettings& live() const { return live_; }
  const Text& EditorText(Editor editor) const;
  bool ChoiceSelected(Choice choice) const;

 private:
  Text& EditorSlot(Editor editor);

  BgwinShell& shell_;
  SettingsFile& ini_;
  LiveSettings live_;
  TextFiles* files_ = nullptr;
  std::array<Text, kEditorCount> scratch_;  // editors that hold no setting (quess, answers, ...)
  bool shown_ = false;
  bool notSavedPending_ = false;
};

}  // namespace ssz
