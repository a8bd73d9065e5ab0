// bgwin on Windows: the borderless, topmost, tray-only phone window. It draws the model,
// forwards the user's events and timers to it, and carries out what the model asks
// (layered opacity, tray icon, sounds, programs, message boxes).
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "relay/status_log.h"
#include "ui/bgwin_model.h"
#include "ui/bgwin_shell.h"
#include "ui/menu.h"
#include "ui/page_labels.h"
#include "ui/win32/gdi.h"

namespace ssz {

class BgwinWindow final : public BgwinShell {
 public:
  static constexpr wchar_t kClassName[] = L"SszBgwin";
  static constexpr wchar_t kPageClassName[] = L"SszBgwinPage";
  static constexpr wchar_t kCaption[] = L"随身掌柜 - 4.4";  // also the message boxes' title

  BgwinWindow(HINSTANCE instance, std::wstring programFolder);
  ~BgwinWindow() override;
  BgwinWindow(const BgwinWindow&) = delete;
  BgwinWindow& operator=(const BgwinWindow&) = delete;

  // The model to draw, the log the running page shows, the browser dialog sweep of Timer5.
  void Attach(BgwinModel& model, const StatusLog& status, std::function<void()> dismisserTick);
  // Creates the window (placed, invisible) with its pages, laid out for `dpi` (0: the
  // screen's resolution); false when Windows refused.
  bool Create(int dpi = 0);
  void Show();
  int RunMessageLoop();
  HWND hwnd() const { return hwnd_; }
  int dpi() const { return dpi_; }

  // A text the window draws on a page itself, where and how it draws it.
  struct DrawnText {
    int page;
    Text text;
    RECT box;  // page pixels
    HFONT font;
    UINT format;  // DrawTextW's
  };
  // Every fixed text the pages draw: the labels, the menu's captions, the running page's
  // buttons and its animation at its longest.
  std::vector<DrawnText> DrawnTexts();
  // The part of the lock page (page pixels) that the clock's digits and colon can paint, their
  // shadow included: what is redrawn when the clock changes.
  RECT ClockArea();

  // BgwinShell.
  void Changed(BgwinArea area) override;
  void EnableTimer(BgwinTimer timer, bool on) override;
  void SetAlpha(int alpha) override;
  bool AddTrayIcon() override;
  void RemoveTrayIcon() override;
  void HideWindow() override;
  void RestoreWindow() override;
  void EndProcess() override;
  void PlaySound(TextView path) override;
  bool StartProgram(TextView commandLine, WindowShow show) override;
  void ShowMessage(TextView text) override;
  void CopyToClipboard(TextView text) override;
  void OpenInProgramFolderHidden(TextView fileName) override;
  void PostAutoStart() override;

 private:
  static LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK LeftProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMain(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnPage(int page, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void OnTimer(WPARAM id);
  // A DC to draw `picture` from; the picture stays selected until another is asked for.
  HDC PictureDc(HBITMAP picture);
  // Draws `part` (pixels) of a page into `dc` through the back buffer.
  void DrawPagePart(int page, HDC dc, const RECT& part);
  void DrawPageRectNow(int page, const TwipRect& r);  // at once, without a paint message

  int Px(int twips) const { return TwipsToPixels(twips, dpi_); }
  int Tw(int pixels) const { return PixelsToTwips(pixels, dpi_); }
  RECT PxRect(const TwipRect& r) const;
  void BuildSkin();
  void ShapeWindow(int ellipseWidth, int ellipseHeight);
  void SyncPages();
  // The page's window and `r` in its pixels; null when the page is not on screen.
  HWND ShownPageArea(int page, const TwipRect& r, RECT& px) const;
  void InvalidatePageRect(int page, const TwipRect& r);
  HFONT Font(const LabelFont& font);
  void PaintMain(HDC dc);
  void PaintPage(int page, HDC dc);
  void PaintLabel(HDC dc, const PageLabel& label);
  // How a label's text is drawn: its box (without an option button's circle) and format.
  DrawnText LabelText(const PageLabel& label);
  DrawnText MenuCaptionText(const MenuEntry& entry);
  void PaintLockPage(HDC dc);
  void PaintMenuCaptions(HDC dc);
  void PaintRunningPage(HDC dc);
  void PageMouseMove(int page, int x, int y);
  void PageClick(int page, int x, int y);
  // The editors, check boxes and option buttons on the pages (bgwin_controls.cc).
  void CreateControls();
  // Puts the model's texts and states into the controls without their change handlers
  // writing them back.
  void SyncControls();
  bool OnControlCommand(WPARAM wparam, LPARAM lparam);
  // The control-colour messages: text and background of an editor or a button.
  HBRUSH ControlColours(int page, HWND control, HDC dc);
  HBRUSH SolidBrush(uint32_t rgb);

  HINSTANCE instance_;
  std::wstring programFolder_;
  BgwinModel* model_ = nullptr;
  const StatusLog* status_ = nullptr;
  std::function<void()> dismisserTick_;
  bool dismisserBusy_ = false;

  HWND hwnd_ = nullptr;
  HWND left_ = nullptr;  // mainwinleft
  std::array<HWND, kPageCount> pages_{};
  std::array<PageFrame, kPageCount> placed_{};  // frames as last placed on the screen
  int dpi_ = 96;
  int widthPx_ = 0, heightPx_ = 0;

  GdiObject<HBITMAP> background_;
  std::array<GdiObject<HBITMAP>, kPageCount> pictures_;
  GdiObject<HBITMAP> lockpic_;
  GdiObject<HBITMAP> backBuffer_;  // one page's size, shared by the pages' painting
  int lockpicWidthPx_ = 0, lockpicHeightPx_ = 0;
  // Memory DCs kept for the window's life (after the bitmaps, so they go first): under Wine,
  // making one and selecting a bitmap into it costs several server round trips per paint.
  MemoryDc backBufferDc_{nullptr};  // backBuffer_ stays selected
  MemoryDc pictureDc_{nullptr};     // holds the picture last drawn from
  HBITMAP pictureInDc_ = nullptr;
  OwnedIcon icon_, smallIcon_;
  std::map<int, GdiObject<HFONT>> fonts_;
  RECT clockArea_{};  // measured once, at the first change of the clock
  std::map<uint32_t, GdiObject<HBRUSH>> brushes_;
  GdiObject<HBRUSH> wizardPattern_;  // the wizard pages' picture, behind check boxes
  std::array<HWND, kEditorCount> editors_{};
  std::array<HWND, kChoiceCount> choices_{};
  bool filling_ = false;  // SyncControls is setting texts: their change is not the seller's

  UINT taskbarCreated_ = 0;
  bool trayAdded_ = false;
  int pressedPage_ = -1, pressedX_ = 0, pressedY_ = 0;  // where the left button went down
  bool pressedListkey_ = false;
  bool moving_ = false;            // inside the system's move loop started by a press on the skin
  bool moveReleaseTaken_ = false;  // a wait during the move took the release that ends it
};

}  // namespace ssz
