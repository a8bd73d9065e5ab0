/*
 * Holds the live settings behind the main window's controls and writes each change by the seller
 * through to the settings file at once. Editors that carry a setting map to fields of the live
 * relay config, and the other editors keep their text in a scratch array. Load must run before the
 * add buttons can save, because it supplies the text files the books are written to. A failed
 * settings write is shown at once if the window is up, otherwise it is held until OnShown.
 */
#include "ui/settings_form.h"

#include "settings/books.h"
#include "settings/ini_settings_file.h"
#include "settings/line_breaks.h"
#include "ui/page_labels.h"

namespace ssz {

Text BookNotSavedText(TextView fileName) {
  return Text(u"无法写入“") + Text(fileName) +
         u"”（文件或文件夹可能是只读的），这一条没有添加。\r\n请检查程序文件夹后再试。";
}

SettingsForm::SettingsForm(BgwinShell& shell, SettingsFile& ini) : shell_(shell), ini_(ini) {}

void SettingsForm::Load(TextFiles& files) {
  files_ = &files;
  LoadStartupSettings(ini_, files, live_);
  shell_.Changed(BgwinArea::kEditors);
}

// Editors with a setting return the matching field of the live config, so edits reach the relay
// loop through Current(). Every other editor gets its own scratch entry, indexed by the editor's
// enum value.
Text& SettingsForm::EditorSlot(Editor editor) {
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

// Reuses EditorSlot through a const_cast; the reference it returns is only read.
const Text& SettingsForm::EditorText(Editor editor) const {
  return const_cast<SettingsForm*>(this)->EditorSlot(editor);
}

// Read-only editors, and text equal to what is already held, are ignored, so no write happens. A
// multi-line editor's text is encoded before it is written, and an editor with no key is kept only
// in memory.
void SettingsForm::OnEditorChange(Editor editor, TextView text) {
  const EditorDesign& design = DesignOf(editor);
  if (design.kind == EditorKind::kReadOnly) return;  // changed only by the add buttons
  Text& slot = EditorSlot(editor);
  if (slot == text) return;
  slot = Text(text);
  if (design.key)
    ini_.Write(design.key, design.kind == EditorKind::kMultiLine ? EncodeLineBreaks(slot) : slot);
}

bool SettingsForm::ChoiceSelected(Choice choice) const {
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

void SettingsForm::OnChoiceClick(Choice choice) {
  RelayConfig& c = live_.config;
  switch (choice) {
    case Choice::kTimeout10:
    case Choice::kTimeout20:
    case Choice::kTimeout30:
      // Relies on the three timeout choices being consecutive enum values: kTimeout20 gives 1,
      // which is stored as the single character "1" under feixin.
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

void SettingsForm::OnLanguageClick(int option) {
  if (option < 0 || option > 2) return;
  // The caption selects "数字", whose own click writes 0; then the caption writes 0 again.
  if (option == 2) OnLanguageClick(0);
  // Only option 1 picks Chinese; option 0 and the caption both end as 0, and chineseIds follows
  // the language.
  live_.language = option == 1 ? 1 : 0;
  live_.config.chineseIds = live_.language == 1;
  ini_.Write(u"Language", live_.language == 1 ? u"1" : u"0");
  shell_.Changed(BgwinArea::kCaptions);
}

void SettingsForm::OnAddClick(int book) {
  if (book != kAddToAnswerBook && book != kAddToPhraseBook) return;
  const bool answers = book == kAddToAnswerBook;
  const BookFiles& files = answers ? kAnswerBook : kPhraseBook;
  const Editor key = answers ? Editor::kQuess : Editor::kS2longs;
  const Editor value = answers ? Editor::kAnswers : Editor::kS2longl;
  const Editor list = answers ? Editor::kQalist : Editor::kS2long;
  AddOutcome outcome = AddOutcome::kMissingInput;
  // An entry needs both its key and its value. Without Load there are no files, which counts as a
  // failed write.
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
      // Only a saved entry clears the two input editors. The list editor's slot was handed to
      // AddBookEntry.
      EditorSlot(key).clear();
      EditorSlot(value).clear();
      shell_.Changed(BgwinArea::kEditors);
      return;
  }
}

void SettingsForm::OnSettingsWriteFailed() {
  if (shown_) {
    shell_.ShowMessage(kSettingsNotSaved);
  } else {
    notSavedPending_ = true;
  }
}

void SettingsForm::OnShown() {
  shown_ = true;
  if (!notSavedPending_) return;
  notSavedPending_ = false;
  shell_.ShowMessage(kSettingsNotSaved);
}

}  // namespace ssz
