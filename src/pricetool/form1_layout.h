// The assistant window's client area and controls, given in twips and placed in pixels at
// the screen's resolution.
#pragma once

namespace ssz {

struct TwipsRect {
  int left, top, width, height;
};

struct PixelRect {
  int left, top, width, height;
  bool operator==(const PixelRect&) const = default;
};

namespace form1 {
inline constexpr int kClientWidth = 11640, kClientHeight = 7485;
// Label1: one line, down to Line2, and wide enough up to Command2 for the longest state in
// bold 12 pt (the design's 9615 twips cut it at 96 dpi).
inline constexpr TwipsRect kLabel1 = {120, 120, 10020, 360};
inline constexpr TwipsRect kCommand2 = {10200, 120, 1335, 375};
inline constexpr int kLine1Top = 0, kLine2Top = 480;
inline constexpr TwipsRect kCommand1 = {0, 600, 1095, 375};
inline constexpr TwipsRect kText1 = {1080, 600, 10335, 375};
inline constexpr TwipsRect kWebBrowser1 = {0, 1080, 11655, 6375};
inline constexpr unsigned kTimer1IntervalMs = 1000;
}  // namespace form1

// Twips (1440 to the inch) in pixels at `dpi`, rounded to the nearest pixel.
int PixelsOfTwips(int twips, int dpi);
PixelRect PixelsOfTwips(const TwipsRect& rect, int dpi);

}  // namespace ssz
