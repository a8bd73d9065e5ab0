// What the main window's model asks of the real window and the desktop.
#pragma once

#include "base/text.h"

namespace ssz {

// Timers 1..5 are the window's own; 6..9 pace the effects one frame per tick, so that no
// handler holds a wait open (a wait under way, the relay's among them, returns on time).
enum class BgwinTimer {
  kFadeIn = 1,
  kFadeOut = 2,
  kClock = 3,
  kAnimation = 4,
  kDismisser = 5,
  kAnimationFrame = 6,  // the running animation's next frame
  kColonBlink = 7,      // the clock's colon shown again
  kStartPause = 8,      // the pause between the end of the fade-in and the lock page
  kFlash = 9,           // the hover flash's end
};
inline constexpr int kBgwinTimerCount = 10;

// Each timer's interval in milliseconds.
inline constexpr unsigned TimerIntervalMs(BgwinTimer timer) {
  constexpr unsigned intervals[kBgwinTimerCount] = {0, 10, 10, 1000, 500, 30000, 50, 100, 2000, 50};
  return intervals[static_cast<int>(timer)];
}

// Parts of the window that a model change touches (the view redraws only those).
enum class BgwinArea {
  kPages,
  kListkey,
  kClock,
  kLockpic,
  kAnimation,
  kCaptions,
  kStatus,
  kEditors,  // the texts of the editors and the states of check boxes and option buttons
};

enum class WindowShow { kNormal, kMinimized };

class BgwinShell {
 public:
  virtual ~BgwinShell() = default;
  virtual void Changed(BgwinArea area) = 0;
  virtual void EnableTimer(BgwinTimer timer, bool on) = 0;
  // The window's opacity, 0 (invisible) to 255 (opaque), through layered-window attributes.
  virtual void SetAlpha(int alpha) = 0;
  // Registers the notification-area icon; false when the shell refused it.
  virtual bool AddTrayIcon() = 0;
  virtual void RemoveTrayIcon() = 0;
  virtual void HideWindow() = 0;
  virtual void RestoreWindow() = 0;
  // Ends the process at once (the end of the fade-out).
  virtual void EndProcess() = 0;
  // Stops the sound that plays and starts the file at `path` (relative to the current folder).
  virtual void PlaySound(TextView path) = 0;
  // Runs a command line; false when the program could not be started.
  virtual bool StartProgram(TextView commandLine, WindowShow show) = 0;
  // A modal message box with one OK button and the program's title.
  virtual void ShowMessage(TextView text) = 0;
  // Empties the clipboard and puts `text` on it as plain text; a failing step is skipped.
  virtual void CopyToClipboard(TextView text) = 0;
  // Asks the shell to open `fileName` in the program folder, hidden (改价.exe).
  virtual void OpenInProgramFolderHidden(TextView fileName) = 0;
  // Runs OnAutoStart once the current handler has returned (a posted message).
  virtual void PostAutoStart() = 0;
};

}  // namespace ssz
