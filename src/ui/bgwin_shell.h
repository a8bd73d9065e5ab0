// What the main window's model asks of the real window and the desktop.
#pragma once

#include "base/text.h"

namespace ssz {

enum class BgwinTimer { kFadeIn = 1, kFadeOut = 2, kClock = 3, kAnimation = 4, kDismisser = 5 };

// Parts of the window that a model change touches (the view redraws only those).
enum class BgwinArea { kPages, kListkey, kClock, kLockpic, kAnimation, kCaptions, kStatus };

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
  // Asks the shell to open `fileName` in the program folder, hidden (改价.exe).
  virtual void OpenInProgramFolderHidden(TextView fileName) = 0;
  // Runs OnAutoStart once the current handler has returned (a posted message).
  virtual void PostAutoStart() = 0;
};

}  // namespace ssz
