// Places and sizes of the main window bgwin and its fixed controls, in twips
// (1/1440 inch; 15 twips per pixel at 96 dots per inch).
#pragma once

namespace ssz {

struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool Contains(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

// Twips to pixels at `dpi`, rounded to the nearest whole pixel (halves away from zero).
int TwipsToPixels(int twips, int dpi);
// Pixels to twips at `dpi`, rounded the same way.
int PixelsToTwips(int pixels, int dpi);

inline constexpr int kProgramVersionMajor = 4;
inline constexpr TwipRect kBgwinRect{4000, 1000, 3855, 7530};
inline constexpr int kCornerEllipseWidth = 68, kCornerEllipseHeight = 70;  // pixels

// The pages mainwin(0..16): all of one size; hidden pages are parked at Left 240.
inline constexpr int kPageCount = 17;
inline constexpr int kPageParkLeft = 240;
inline constexpr int kPageTop = 1320;
inline constexpr int kPageWidth = 3375;
inline constexpr int kPageHeight = 4935;

// mainwinleft: covers the window's left edge in front of the pages.
inline constexpr TwipRect kMainwinleftRect{0, 0, 255, 7575};
// listkey: the home hot spot over the home button of the skin.
inline constexpr TwipRect kListkeyRect{1560, 6480, 615, 735};

// Lock page (page 0): the clock and the slide-to-unlock picture, relative to the page.
inline constexpr TwipRect kClockHoursRect{720, 360, 735, 735};
inline constexpr TwipRect kClockColonRect{1560, 240, 375, 855};
inline constexpr TwipRect kClockMinutesRect{2040, 360, 735, 735};
inline constexpr int kLockpicDesignLeft = 240, kLockpicTop = 4200;
inline constexpr int kLockpicWidth = 675, kLockpicHeight = 495;

// Running page (page 15).
inline constexpr TwipRect kLabelmsgRect{240, 360, 2895, 3255};
// keepmove: wide and high enough for its longest figure (18 arrows in 黑体 10.5 pt) at every
// resolution, centred where the design's 720, 4320, 2055 x 255 was, above the buttons.
inline constexpr TwipRect kKeepmoveRect{540, 4260, 2415, 300};
// The two buttons: as large as the buttons drawn on the page's picture, which hold their
// 10.5 pt captions at every resolution (the design's 840 x 255 and 720 x 255 inside them do not).
inline constexpr TwipRect kStopLabelRect{660, 4520, 960, 330};       // jiaocheng(9) "停止转发"
inline constexpr TwipRect kMinimizeLabelRect{1650, 4520, 780, 330};  // jiaocheng(15) "最小化"

// Pages by number.
enum Page : int {
  kLockPage = 0,
  kMenuPage = 1,
  kWizardSplashPage = 2,
  kWizardFirstPage = 3,  // steps 1..6 are pages 3..8
  kWizardLastPage = 8,
  kVideoPage = 9,
  kFreeServicePage = 10,
  kVipServicePage = 11,
  kHostingPage = 12,
  kDescriptionPage = 13,
  kAboutPage = 14,
  kRunningPage = 15,
  kPhrasePage = 16,
};

}  // namespace ssz
