// The menu page: 19 entries laid out like icons on a phone's home screen.
#pragma once

#include <array>

#include "base/text.h"
#include "ui/bgwin_layout.h"

namespace ssz {

// What a click on an entry does.
enum class MenuAction {
  kWizard,           // splash page 2 for 1500 ms, then wizard step 1
  kShowPage,         // ShowPage(page)
  kHideToTray,       // "最小化"
  kClose,            // the close sequence
  kForum,            // the maker's forum in the browser
  kVisitorLog,       // Notepad on the visitor log
  kAnswerBook,       // Notepad on the answer book
  kStartForwarding,  // "开 始"
  kPriceTool,        // "改 价": empty the mailbox, help box, start 改价.exe
};

struct MenuEntry {
  int index;  // logo(i) / titles(i)
  const char16_t* caption;
  TwipRect zone;  // the icon's click zone on the menu page
  MenuAction action;
  int page;  // for kShowPage
};

inline constexpr int kMenuEntryCount = 19;

// The entries in the order of their index (entry i at position i).
const std::array<MenuEntry, kMenuEntryCount>& MenuEntries();

// The caption label titles(i) under an entry's icon.
TwipRect MenuCaptionRect(const MenuEntry& entry);

// The entry whose icon zone holds the point (twips on the menu page); -1 when none.
int MenuEntryAt(int x, int y);

}  // namespace ssz
