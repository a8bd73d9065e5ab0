// A chat-style list of messages drawn as bubbles, newest at the bottom: the history view of
// a conversation and the phone's screen.
#pragma once

#include <windows.h>

#include <vector>

#include "base/text.h"

namespace ssz {

struct Bubble {
  bool right = false;  // the local side: the seller in a conversation, the phone's replies
  Text label;          // a small line above the bubble (who, when, which account)
  Text text;
  COLORREF fill = RGB(255, 255, 255);
};

class BubbleList {
 public:
  // Replaces the list; a list scrolled to its end follows new messages.
  void Set(std::vector<Bubble> bubbles);
  // Draws into `area` of `dc` (the list is clipped to it).
  void Paint(HDC dc, const RECT& area, HFONT textFont, HFONT labelFont);
  // Moves the view by `pixels` (positive: towards older messages).
  void Scroll(int pixels);
  // The bubble under `point` at the last paint; -1 for none.
  int HitTest(POINT point) const;
  const std::vector<Bubble>& bubbles() const { return bubbles_; }

 private:
  std::vector<Bubble> bubbles_;
  std::vector<RECT> drawn_;  // per bubble, at the last paint (empty rect: not shown)
  int scroll_ = 0;           // pixels above the newest message
  int contentHeight_ = 0;
  int areaHeight_ = 0;
};

}  // namespace ssz
