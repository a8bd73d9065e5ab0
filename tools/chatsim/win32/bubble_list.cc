/*
 * Lays out a list of bubbles from the bottom up at each paint and remembers where each one landed.
 * Set and Scroll change only the data and the offset. Paint measures every bubble, refreshes the
 * heights that Scroll clamps against and records the boxes that HitTest reads, so both follow the
 * last paint.
 */
#include "chatsim/win32/bubble_list.h"

#include <algorithm>

#include "chatsim/win32/gdi.h"

namespace ssz {

namespace {
constexpr int kMargin = 8;   // around the list and between bubbles
constexpr int kPadding = 7;  // inside a bubble
constexpr UINT kWrap = DT_WORDBREAK | DT_EDITCONTROL;
}  // namespace

void BubbleList::Set(std::vector<Bubble> bubbles) {
  // A shorter list returns to the newest message (offset 0); a list of equal or greater length
  // keeps its offset.
  if (bubbles.size() < bubbles_.size()) scroll_ = 0;
  bubbles_ = std::move(bubbles);
  if (scroll_ < 0) scroll_ = 0;
}

void BubbleList::Scroll(int pixels) {
  // Before any paint both heights are 0, so the offset stays 0 until the first paint measures the
  // content.
  scroll_ = std::clamp(scroll_ + pixels, 0, std::max(0, contentHeight_ - areaHeight_));
}

int BubbleList::HitTest(POINT point) const {
  for (size_t i = 0; i < drawn_.size(); ++i) {
    // A bubble that was not drawn keeps an empty rect, which never contains a point.
    if (PtInRect(&drawn_[i], point)) return static_cast<int>(i);
  }
  return -1;
}

void BubbleList::Paint(HDC dc, const RECT& area, HFONT textFont, HFONT labelFont) {
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  SetBkMode(dc, TRANSPARENT);
  const int width = area.right - area.left;
  // Text wraps at three quarters of the width less the padding, with a floor of 40: a 360-pixel
  // area gives 270 - 14 = 256.
  const int maxText = std::max(40, width * 3 / 4 - 2 * kPadding);

  TEXTMETRICW labelMetrics = {};
  {
    Selected f(dc, labelFont);
    GetTextMetricsW(dc, &labelMetrics);
  }
  const int labelHeight = labelMetrics.tmHeight + 2;

  // Measure every bubble's text, then lay them out upwards from the bottom edge.
  std::vector<RECT> textSize(bubbles_.size());
  contentHeight_ = kMargin;
  for (size_t i = 0; i < bubbles_.size(); ++i) {
    RECT r = {0, 0, maxText, 0};
    Selected f(dc, textFont);
    // An empty text is measured as one space, so its bubble still gets one line's height.
    const Text shown = bubbles_[i].text.empty() ? Text(u" ") : bubbles_[i].text;
    DrawTextIn(dc, shown, r, kWrap | DT_CALCRECT);
    textSize[i] = r;
    // A 22-pixel label with 40 pixels of text adds 22 + 40 + 14 + 8 = 84.
    contentHeight_ += labelHeight + (r.bottom - r.top) + 2 * kPadding + kMargin;
  }
  areaHeight_ = area.bottom - area.top;
  scroll_ = std::clamp(scroll_, 0, std::max(0, contentHeight_ - areaHeight_));

  drawn_.assign(bubbles_.size(), RECT{});
  // The offset pushes the newest bubble below the area's bottom, which brings older bubbles in
  // from the top.
  int bottom = area.bottom - kMargin + scroll_;
  for (size_t k = bubbles_.size(); k-- > 0;) {
    const Bubble& b = bubbles_[k];
    const int textW = textSize[k].right - textSize[k].left;
    const int textH = textSize[k].bottom - textSize[k].top;
    const int boxW = textW + 2 * kPadding;
    const int boxH = textH + 2 * kPadding;
    const int top = bottom - boxH - labelHeight;
    // Bubbles wholly below the area still use up their space. Once a bubble ends above the area,
    // every older bubble lies higher still, so the loop stops.
    if (top > area.bottom) {
      bottom = top - kMargin;
      continue;
    }
    if (bottom < area.top) break;

    const int left = b.right ? area.right - kMargin - boxW : area.left + kMargin;
    RECT label = {area.left + kMargin, top, area.right - kMargin, top + labelHeight};
    {
      Selected f(dc, labelFont);
      SetTextColor(dc, palette::kMuted);
      DrawTextIn(dc, b.label, label, DT_SINGLELINE | DT_END_ELLIPSIS | (b.right ? DT_RIGHT : 0));
    }
    RECT box = {left, top + labelHeight, left + boxW, top + labelHeight + boxH};
    RoundRect(dc, box, 10, b.fill, palette::kBorder);
    RECT text = {box.left + kPadding, box.top + kPadding, box.right - kPadding + 1,
                 box.bottom - kPadding};
    {
      Selected f(dc, textFont);
      SetTextColor(dc, palette::kText);
      DrawTextIn(dc, b.text, text, kWrap);
    }
    drawn_[k] = box;
    bottom = top - kMargin;
  }
  RestoreDC(dc, saved);
}

}  // namespace ssz
