// bgwin's painting: the skin pictures, the fonts, the pages' labels, the lock page, the
// menu's captions and the running page, drawn through one back buffer.
#include <algorithm>
#include <utility>

#include "ui/menu.h"
#include "ui/skin/skin_art.h"
#include "ui/win32/bgwin_helpers.h"
#include "ui/win32/bgwin_window.h"
#include "ui/win32/cjk_face.h"

namespace ssz {

using bgwin::Colour;
using bgwin::Wide;

namespace {

// The clock: bold 黑体, 36 pt digits and a 42 pt colon.
constexpr LabelFont kClockDigitsFont{FontFace::kHei, 360, true};
constexpr LabelFont kClockColonFont{FontFace::kHei, 420, true};
// keepmove: plain 黑体 10.5 pt.
constexpr LabelFont kKeepmoveFont{FontFace::kHei, 105, false};
// The running page's log: 9 pt in a face made for reading on a screen.
constexpr LabelFont kStatusLogFont{FontFace::kReadable, 90, false};

void DrawTextAt(HDC dc, TextView text, RECT r, UINT format) {
  DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
}

}  // namespace
void BgwinWindow::BuildSkin() {
  background_ = BitmapOf(skin::PaintBackground(widthPx_, heightPx_, dpi_));
  for (int p = 0; p < kPageCount; ++p) {
    // The wizard pages and the phrase book page share one picture.
    const bool shared = (p >= kWizardFirstPage && p <= kWizardLastPage) || p == kPhrasePage;
    if (shared && p != kWizardFirstPage && pictures_[kWizardFirstPage]) continue;
    pictures_[p] = BitmapOf(skin::PaintPage(p, dpi_));
  }
  const skin::Canvas lock = skin::PaintLockpic(dpi_);
  lockpicWidthPx_ = lock.width();
  lockpicHeightPx_ = lock.height();
  lockpic_ = BitmapOf(lock);
}

HFONT BgwinWindow::Font(const LabelFont& font) {
  const int key =
      (static_cast<int>(font.face) << 16) | (font.bold ? 1 << 15 : 0) | font.tenthsOfPoint;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const int height = -MulDiv(font.tenthsOfPoint, dpi_, 720);
  const wchar_t* face = font.face == FontFace::kHei    ? L"黑体"
                        : font.face == FontFace::kSong ? L"宋体"
                                                       : ReadableCjkFace();
  HFONT created = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
  return fonts_.emplace(key, GdiObject<HFONT>(created)).first->second.get();
}

HDC BgwinWindow::PictureDc(HBITMAP picture) {
  if (pictureInDc_ != picture) {
    SelectObject(pictureDc_.get(), picture);
    pictureInDc_ = picture;
  }
  return pictureDc_.get();
}

void BgwinWindow::PaintMain(HDC dc) {
  if (!background_) return;
  BitBlt(dc, 0, 0, widthPx_, heightPx_, PictureDc(background_.get()), 0, 0, SRCCOPY);
}

void BgwinWindow::DrawPagePart(int page, HDC dc, const RECT& part) {
  // Drawn off screen, then copied: no flicker while it slides. Only the part asked for is
  // drawn (the clock's digits, the running animation's line).
  if (!backBuffer_) {
    backBuffer_ = GdiObject<HBITMAP>(CreateCompatibleBitmap(dc, Px(kPageWidth), Px(kPageHeight)));
    SelectObject(backBufferDc_.get(), backBuffer_.get());
  }
  if (!backBuffer_) return;
  HDC buffer = backBufferDc_.get();
  SelectClipRgn(buffer, nullptr);
  IntersectClipRect(buffer, part.left, part.top, part.right, part.bottom);
  PaintPage(page, buffer);
  BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, buffer, part.left,
         part.top, SRCCOPY);
}

void BgwinWindow::DrawPageRectNow(int page, const TwipRect& r) {
  RECT px{};
  HWND window = ShownPageArea(page, r, px);
  if (!window) return;
  const WindowDc dc(window);
  if (dc.get()) DrawPagePart(page, dc.get(), px);
}

void BgwinWindow::PaintPage(int page, HDC dc) {
  const int shared = ((page >= kWizardFirstPage && page <= kWizardLastPage) || page == kPhrasePage)
                         ? kWizardFirstPage
                         : page;
  // Only what lies in the part being repainted is drawn: the animation repaints one line
  // 20 times a second, and text drawn outside the clip still costs its layout.
  RECT clip{};
  if (GetClipBox(dc, &clip) == NULLREGION) return;
  if (pictures_[shared]) {
    BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
           PictureDc(pictures_[shared].get()), clip.left, clip.top, SRCCOPY);
  }
  SetBkMode(dc, TRANSPARENT);
  for (const PageLabel& label : PageLabels()) {
    if (label.page != page) continue;
    RECT bounds = PxRect(LabelBounds(label));
    InflateRect(&bounds, Px(120), Px(120));  // glyphs may reach past their box
    if (RectVisible(dc, &bounds)) PaintLabel(dc, label);
  }
  if (page == kLockPage) PaintLockPage(dc);
  if (page == kMenuPage) PaintMenuCaptions(dc);
  if (page == kRunningPage) PaintRunningPage(dc);
}

BgwinWindow::DrawnText BgwinWindow::LabelText(const PageLabel& label) {
  TwipRect bounds = LabelBounds(label);
  if (label.role == LabelRole::kLanguage) {  // an option button: its caption after the circle
    bounds.left += 240;
    bounds.width -= 240;
  }
  UINT format =
      label.rect.width > 0 && label.rect.height > 300 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  if (label.align == LabelAlign::kCentre) format |= DT_CENTER;
  if (label.align == LabelAlign::kRight) format |= DT_RIGHT;
  return DrawnText{label.page, label.text, PxRect(bounds), Font(label.font), format};
}

BgwinWindow::DrawnText BgwinWindow::MenuCaptionText(const MenuEntry& entry) {
  return DrawnText{kMenuPage, entry.caption, PxRect(MenuCaptionRect(entry)),
                   Font(LabelFont{FontFace::kSong, 75, true}),
                   DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOCLIP};
}

void BgwinWindow::PaintLabel(HDC dc, const PageLabel& label) {
  const uint32_t colour = model_ ? model_->LabelColour(label) : label.colour;
  const DrawnText drawn = LabelText(label);
  Selected font(dc, drawn.font);
  SetTextColor(dc, Colour(colour));
  if (label.role == LabelRole::kLanguage) {
    const TwipRect bounds = LabelBounds(label);
    const bool selected = model_ && model_->live().language == label.index;
    const int d = Px(165), cx = Px(bounds.left + 30),
              cy = Px(bounds.top + bounds.height / 2) - d / 2;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, Colour(kWhite)));
    Selected usePen(dc, pen.get());
    Selected brush(dc, GetStockObject(selected ? WHITE_BRUSH : NULL_BRUSH));
    Ellipse(dc, cx, cy, cx + d, cy + d);
  }
  DrawTextAt(dc, drawn.text, drawn.box, drawn.format);
}

std::vector<BgwinWindow::DrawnText> BgwinWindow::DrawnTexts() {
  std::vector<DrawnText> texts;
  for (const PageLabel& label : PageLabels()) texts.push_back(LabelText(label));
  for (const MenuEntry& e : MenuEntries()) texts.push_back(MenuCaptionText(e));
  // The running animation at its longest: six groups of arrows.
  texts.push_back(DrawnText{kRunningPage, u">>>>>>>>>>>>>>>>>>", PxRect(kKeepmoveRect),
                            Font(kKeepmoveFont), DT_SINGLELINE | DT_VCENTER | DT_LEFT});
  return texts;
}

RECT BgwinWindow::ClockArea() {
  if (!IsRectEmpty(&clockArea_)) return clockArea_;
  // The digits are centred on their labels' rows, but taller and wider than the labels: the
  // band of every row a text cell of the clock's fonts covers, across the page, plus the
  // shadow's pixel and a margin for glyphs that reach past their cell.
  const WindowDc screen(nullptr);
  const MemoryDc dc(screen.get());
  int top = Px(kPageHeight), bottom = 0;
  const std::pair<LabelFont, TwipRect> parts[] = {{kClockDigitsFont, kClockHoursRect},
                                                  {kClockColonFont, kClockColonRect},
                                                  {kClockDigitsFont, kClockMinutesRect}};
  for (const auto& [labelFont, rect] : parts) {
    Selected font(dc.get(), Font(labelFont));
    TEXTMETRICW metrics{};
    // Without the font's measures: a line of one and a half times its size.
    if (!GetTextMetricsW(dc.get(), &metrics)) metrics.tmHeight = Px(labelFont.tenthsOfPoint * 3);
    const RECT px = PxRect(rect);
    const int height = static_cast<int>(metrics.tmHeight);
    const int cellTop = px.top + (px.bottom - px.top - height) / 2;
    const int margin = height / 8 + 2;
    top = std::min(top, cellTop - margin);
    bottom = std::max(bottom, cellTop + height + 1 + margin);
  }
  clockArea_ = RECT{0, std::max(0, top), Px(kPageWidth), bottom};
  return clockArea_;
}

void BgwinWindow::PaintLockPage(HDC dc) {
  if (!model_) return;
  const LabelFont digits = kClockDigitsFont, colon = kClockColonFont;
  auto shadowed = [&](TextView text, const TwipRect& r, UINT align) {
    RECT px = PxRect(r);
    OffsetRect(&px, 0, 1);
    SetTextColor(dc, RGB(20, 10, 50));
    DrawTextAt(dc, text, px, align | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    OffsetRect(&px, 0, -1);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextAt(dc, text, px, align | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  };
  {
    Selected font(dc, Font(digits));
    shadowed(model_->hours(), kClockHoursRect, DT_RIGHT);
    shadowed(model_->minutes(), kClockMinutesRect, DT_LEFT);
  }
  if (model_->colonVisible()) {
    Selected font(dc, Font(colon));
    shadowed(u":", kClockColonRect, DT_CENTER);
  }
  if (lockpic_) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, Px(model_->lockpicLeft()), Px(kLockpicTop), lockpicWidthPx_, lockpicHeightPx_,
               PictureDc(lockpic_.get()), 0, 0, lockpicWidthPx_, lockpicHeightPx_, blend);
  }
}

void BgwinWindow::PaintMenuCaptions(HDC dc) {
  for (const MenuEntry& e : MenuEntries()) {
    const DrawnText drawn = MenuCaptionText(e);
    Selected font(dc, drawn.font);
    const bool flashing = model_ && model_->IsFlashing(FlashLabel::kMenuCaption, e.index);
    SetTextColor(dc, flashing ? RGB(0, 0, 0) : RGB(255, 255, 255));
    DrawTextAt(dc, drawn.text, drawn.box, drawn.format);
  }
}

void BgwinWindow::PaintRunningPage(HDC dc) {
  // The animation repaints its line 20 times a second: leave the log, which can hold
  // hundreds of word-wrapped lines, alone unless its own area is being repainted.
  const RECT statusRect = PxRect(kLabelmsgRect);
  if (status_ && RectVisible(dc, &statusRect)) {
    Selected font(dc, Font(kStatusLogFont));
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextAt(dc, status_->text(), statusRect, DT_WORDBREAK | DT_EDITCONTROL);
  }
  if (model_) {
    Selected font(dc, Font(kKeepmoveFont));
    SetTextColor(dc, RGB(255, 255, 255));
    const KeepMove& k = model_->keepmove();
    DrawTextAt(dc, k.text, PxRect(kKeepmoveRect),
               DT_SINGLELINE | DT_VCENTER | (k.alignRight ? DT_RIGHT : DT_LEFT));
  }
}

}  // namespace ssz
