// bgwin's editors, check boxes and option buttons: created on their pages, filled from the
// model, and every change by the seller handed to the model, which writes it through.
#include <algorithm>

#include "ui/win32/bgwin_helpers.h"
#include "ui/win32/bgwin_window.h"

namespace ssz {

using bgwin::Colour;
using bgwin::Wide;

namespace {

// Control ids are these bases plus the Editor or Choice value, and the handlers below subtract
// them back, so kEditorCount must stay at or below 100 or editor ids would run into choice ids.
constexpr int kFirstEditorId = 1000;
constexpr int kFirstChoiceId = 1100;
constexpr LabelFont kChoiceFont{FontFace::kSong, 90, true};

DWORD EditorStyle(EditorKind kind) {
  const DWORD common = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  switch (kind) {
    case EditorKind::kLine:
      return common | ES_AUTOHSCROLL;
    case EditorKind::kMultiLine:
      // No scroll bar: the text scrolls with the caret (the books alone have scroll bars).
      return common | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    case EditorKind::kReadOnly:
      return common | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL |
             WS_HSCROLL;
  }
  return common;
}

// The buffer holds the length plus the terminator, then shrinks to the count GetWindowTextW
// copied, so an empty control gives an empty string.
std::wstring ControlText(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

// Makes each designed editor and choice a child of its page, stored by id in editors_ and
// choices_; pages_ and pictures_ must already exist. A failed creation leaves its slot empty, and
// later code skips it.
void BgwinWindow::CreateControls() {
  for (const EditorDesign& design : Editors()) {
    HWND page = pages_[design.page];
    const RECT r = PxRect(design.rect);
    HWND edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"", EditorStyle(design.kind), r.left, r.top, r.right - r.left,
        r.bottom - r.top, page,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstEditorId + static_cast<int>(design.id))),
        instance_, nullptr);
    if (!edit) continue;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(Font(design.font)), FALSE);
    // The books can be long: no limit beyond the system's own.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    editors_[static_cast<int>(design.id)] = edit;
  }
  for (const ChoiceDesign& design : Choices()) {
    const RECT r = PxRect(design.rect);
    // Plain, not AUTO, button styles: a click does not tick the box itself, and the tick comes
    // from the model through SyncControls.
    const DWORD kind = design.isOption ? BS_RADIOBUTTON : BS_CHECKBOX;
    HWND button = CreateWindowExW(
        0, L"BUTTON", Wide(design.caption), WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, r.left,
        r.top, r.right - r.left, r.bottom - r.top, pages_[design.page],
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChoiceId + static_cast<int>(design.id))),
        instance_, nullptr);
    if (!button) continue;
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(Font(kChoiceFont)), FALSE);
    choices_[static_cast<int>(design.id)] = button;
  }
  // Behind check boxes and option buttons the page's own picture shows, as if transparent.
  if (pictures_[kWizardFirstPage])
    wizardPattern_ = GdiObject<HBRUSH>(CreatePatternBrush(pictures_[kWizardFirstPage].get()));
}

// While filling_ is set, the EN_CHANGE raised by SetWindowTextW is not taken as the seller's edit;
// the old value is restored, so a nested call leaves it set.
void BgwinWindow::SyncControls() {
  if (!model_) return;
  const bool wasFilling = filling_;
  filling_ = true;
  for (const EditorDesign& design : Editors()) {
    HWND edit = editors_[static_cast<int>(design.id)];
    if (!edit) continue;
    const Text& text = model_->EditorText(design.id);
    // Text is set only when it differs, which spares the caret of an editor being typed in and a
    // needless change notification.
    const std::wstring shown = ControlText(edit);
    if (shown.size() != text.size() || !std::equal(shown.begin(), shown.end(), text.begin()))
      SetWindowTextW(edit, Wide(text));
  }
  for (const ChoiceDesign& design : Choices()) {
    if (HWND button = choices_[static_cast<int>(design.id)])
      SendMessageW(button, BM_SETCHECK,
                   model_->ChoiceSelected(design.id) ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  filling_ = wasFilling;
}

// A zero lparam is a menu or accelerator command, not a control, and is left to the caller; true
// means the message was handled here.
bool BgwinWindow::OnControlCommand(WPARAM wparam, LPARAM lparam) {
  if (!model_ || !lparam) return false;
  const int id = LOWORD(wparam);
  const int code = HIWORD(wparam);
  if (id >= kFirstEditorId && id < kFirstEditorId + kEditorCount) {
    if (code != EN_CHANGE) return false;
    if (filling_) return true;  // the model's own text, not the seller's change
    const std::wstring text = ControlText(reinterpret_cast<HWND>(lparam));
    model_->OnEditorChange(static_cast<Editor>(id - kFirstEditorId),
                           Text(text.begin(), text.end()));
    return true;
  }
  if (id >= kFirstChoiceId && id < kFirstChoiceId + kChoiceCount) {
    if (code != BN_CLICKED) return false;
    model_->OnChoiceClick(static_cast<Choice>(id - kFirstChoiceId));
    return true;
  }
  return false;
}

// Each colour's brush is kept for the window's life, because the brush returned for a control
// colour message must outlive that message.
HBRUSH BgwinWindow::SolidBrush(uint32_t rgb) {
  auto it = brushes_.find(rgb);
  if (it != brushes_.end()) return it->second.get();
  return brushes_.emplace(rgb, GdiObject<HBRUSH>(CreateSolidBrush(Colour(rgb))))
      .first->second.get();
}

// An editor gets its design's colours; a choice gets transparent text over the page picture, or
// flat grey without the pattern; nullptr keeps the default.
HBRUSH BgwinWindow::ControlColours(int page, HWND control, HDC dc) {
  const int id = GetDlgCtrlID(control);
  if (id >= kFirstEditorId && id < kFirstEditorId + kEditorCount) {
    const EditorDesign& design = Editors()[id - kFirstEditorId];
    SetTextColor(dc, Colour(design.textColour));
    SetBkColor(dc, Colour(design.backColour));
    return SolidBrush(design.backColour);
  }
  if (id >= kFirstChoiceId && id < kFirstChoiceId + kChoiceCount) {
    const ChoiceDesign& design = Choices()[id - kFirstChoiceId];
    SetTextColor(dc, Colour(design.textColour));
    SetBkMode(dc, TRANSPARENT);
    if (!wizardPattern_) return SolidBrush(0xd0d4da);
    // The picture's pixel under the control's corner lies at the control's origin.
    RECT r{};
    GetWindowRect(control, &r);
    // Example: a box at (300, 120) on its page sets the origin to (-300, -120), so pattern pixel
    // (300, 120) lands on its corner.
    MapWindowPoints(nullptr, pages_[page], reinterpret_cast<POINT*>(&r), 2);
    SetBrushOrgEx(dc, -r.left, -r.top, nullptr);
    return wizardPattern_.get();
  }
  return nullptr;
}

}  // namespace ssz
