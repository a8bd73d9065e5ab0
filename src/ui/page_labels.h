// The fixed labels of the pages: their texts, places, fonts and what a click on them does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/text.h"
#include "ui/bgwin_layout.h"
#include "ui/web_links.h"

namespace ssz {

// 宋体, 黑体, and a face made for reading at length on a screen, picked from what the
// system has (the running page's log).
enum class FontFace { kSong, kHei, kReadable };

struct LabelFont {
  FontFace face = FontFace::kSong;
  int tenthsOfPoint = 90;
  bool bold = true;
};

enum class LabelAlign { kLeft, kCentre, kRight };

// What a label does on a click (and which of them flash under the pointer).
enum class LabelRole {
  kText,        // nothing
  kWizardNext,  // gonext(index)
  kWizardBack,  // gonback(index)
  kStop,        // jiaocheng(9) "停止转发"
  kMinimize,    // jiaocheng(15) "最小化"
  kJiaocheng,   // another jiaocheng(index): flashes
  kTestSend,    // Label41 "点击我发送测试消息": starts forwarding
  kLanguage,    // Option2(index) on the running page
  kCopy,        // Label2, Label3, Label4 (index 2..4): copy to the clipboard
  kLink,        // a link that does not flash (Label15, Label33)
  kLooklist,    // "查看记录": the visitor log in Notepad
  kAddBook,     // addq (index 0, the answer book), s2longadd (index 1, the phrase book)
};

// The index of a kCopy label is its control's number: Label2, Label3, Label4.
inline constexpr int kCopyRelayAccount = 2, kCopyRelayQq = 3, kCopyRelayFetion = 4;
// The index of a kAddBook label: addq adds to the answer book, s2longadd to the phrase book.
inline constexpr int kAddToAnswerBook = 0, kAddToPhraseBook = 1;

struct PageLabel {
  int page;
  TwipRect rect;  // a width of 0: one line as wide as the text, from `left`
  Text text;
  LabelFont font;
  uint32_t colour;  // 0xRRGGBB
  LabelAlign align = LabelAlign::kLeft;
  LabelRole role = LabelRole::kText;
  int index = -1;                              // gonext/gonback/jiaocheng/Option2 index
  std::optional<WebLink> link = std::nullopt;  // the page a click opens (links and some jiaocheng)
};

// Every fixed label of every page.
const std::vector<PageLabel>& PageLabels();

// The clickable label under a point (twips on `page`); nullptr when none.
const PageLabel* LabelAt(int page, int x, int y);

// The place a label covers: its rect, or one line of `lineWidth` twips when it has no width.
TwipRect LabelBounds(const PageLabel& label);

inline constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000, kRed = 0xff0000,
                          kLightGrey = 0xc0c0c0, kGreen = 0x008000, kPurple = 0x800080,
                          kMagenta = 0xff00ff;

}  // namespace ssz
