// The page's picture of the DevTools engine: screencast frames, decoded on the connection's
// reader thread, announced to the window and handed over there; the browser's next frame is
// asked for by acknowledging the last. Never waits for the browser.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "pricetool/win32/devtools_channel.h"
#include "pricetool/win32/page_picture.h"

namespace ssz {

class DevToolsScreencast {
 public:
  DevToolsScreencast(DevToolsChannel& channel, int viewWidth, int viewHeight);
  DevToolsScreencast(const DevToolsScreencast&) = delete;
  DevToolsScreencast& operator=(const DevToolsScreencast&) = delete;

  // While on, each new frame is announced by posting `message` to `window`.
  void Start(HWND window, UINT message);
  void Stop();
  // The latest frame, decoded (older unread ones are dropped); none when none is new.
  std::unique_ptr<PagePicture> TakeFrame();
  // After a new connection: asks it for the picture when the window wants it.
  void Resume();
  // On the reader thread: an event of the page.
  void OnEvent(const std::string& method, DevToolsChannel::Json& params);

 private:
  DevToolsChannel::Json Params() const;

  DevToolsChannel& channel_;
  const int viewWidth_, viewHeight_;
  // The receiver and the latest unread frame, shared with the reader thread.
  SRWLOCK lock_ = SRWLOCK_INIT;
  HWND window_ = nullptr;
  UINT message_ = 0;
  bool on_ = false;
  std::unique_ptr<PagePicture> frame_;
  int frameSession_ = 0;
};

}  // namespace ssz
