/*
 * Lays out the menu page's 19 entries on a five-row grid of icon zones, and maps a click point
 * back to an entry. The table is fixed at compile time. MenuEntryAt scans it, and MenuCaptionRect
 * places each caption below its icon's zone.
 */
#include "ui/menu.h"

namespace ssz {

namespace {
constexpr int kRowTop[] = {360, 1200, 2040, 2880, 4080};
constexpr int kColumnLeft[] = {240, 960, 1800, 2640};
constexpr int kIcon = 615, kDockIcon = 495;

// Rows 0 to 3 use 615-twip icons, and row 4, the dock, uses 495-twip icons. Two cells are nudged:
// Zone(3, 0) starts at 120 and Zone(4, 3) at 2520. For example, Zone(4, 0) gives left 240, top
// 4080, 495 by 495.
constexpr TwipRect Zone(int row, int column) {
  int left = kColumnLeft[column];
  if (row == 3 && column == 0) left = 120;
  if (row == 4 && column == 3) left = 2520;
  const int size = row == 4 ? kDockIcon : kIcon;
  return TwipRect{left, kRowTop[row], size, size};
}

// Entries must stay sorted by index, since MenuEntries promises entry i at position i; entry 18
// sits in row 3 although it comes last.
constexpr std::array<MenuEntry, kMenuEntryCount> kEntries{{
    {0, u"设置向导", Zone(0, 0), MenuAction::kWizard, kWizardFirstPage},
    {1, u"视频教程", Zone(0, 1), MenuAction::kShowPage, kVideoPage},
    {2, u"最小化", Zone(0, 2), MenuAction::kHideToTray, -1},
    {3, u"关 闭", Zone(0, 3), MenuAction::kClose, -1},
    {4, u"致欢迎词", Zone(1, 0), MenuAction::kShowPage, 5},
    {5, u"论坛求助", Zone(1, 1), MenuAction::kForum, -1},
    {6, u"超时回复", Zone(1, 2), MenuAction::kShowPage, 6},
    {7, u"来访登记", Zone(1, 3), MenuAction::kVisitorLog, -1},
    {8, u"转发QQ", Zone(2, 0), MenuAction::kShowPage, kWizardFirstPage},
    {9, u"转发飞信", Zone(2, 1), MenuAction::kShowPage, kWizardFirstPage},
    {10, u"自设短语", Zone(2, 2), MenuAction::kShowPage, kPhrasePage},
    {11, u"机器人", Zone(2, 3), MenuAction::kAnswerBook, -1},
    {12, u"免费服务", Zone(3, 0), MenuAction::kShowPage, kFreeServicePage},
    {13, u"VIP服务", Zone(3, 1), MenuAction::kShowPage, kVipServicePage},
    {14, u"开 始", Zone(4, 0), MenuAction::kStartForwarding, kRunningPage},
    {15, u"改 价", Zone(4, 1), MenuAction::kPriceTool, -1},
    {16, u"说 明", Zone(4, 2), MenuAction::kShowPage, kDescriptionPage},
    {17, u"关 于", Zone(4, 3), MenuAction::kShowPage, kAboutPage},
    {18, u"托管服务", Zone(3, 2), MenuAction::kShowPage, kHostingPage},
}};
}  // namespace

const std::array<MenuEntry, kMenuEntryCount>& MenuEntries() { return kEntries; }

TwipRect MenuCaptionRect(const MenuEntry& entry) {
  // Wide enough for four characters of 7.5 pt, centred under the icon.
  constexpr int kWidth = 840, kHeight = 210;
  // For Zone(0, 0): left 240 + 307 - 420 = 127, and top 360 + 615 + 30 = 1005.
  return TwipRect{entry.zone.left + entry.zone.width / 2 - kWidth / 2,
                  entry.zone.top + entry.zone.height + 30, kWidth, kHeight};
}

int MenuEntryAt(int x, int y) {
  // The first entry in index order whose zone holds the point wins.
  for (const MenuEntry& e : kEntries)
    if (e.zone.Contains(x, y)) return e.index;
  return -1;
}

}  // namespace ssz
