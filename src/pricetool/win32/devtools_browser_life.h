// The life of the browser that the DevTools engine starts on its profile: its start, or the
// take-over of one that an earlier run left running there, its end when it answers nothing,
// and its close at the program's end. Used by the engine's operations' thread only.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "base/win32/scoped.h"
#include "pricetool/win32/devtools_waits.h"

namespace ssz {

struct DevToolsEndpoint {
  // Either a program to start (with its profile folder and extra arguments)...
  std::wstring program;
  std::wstring profileFolder;
  std::wstring extraArgs;
  // ...or the host and port of a browser to attach to.
  std::wstring host;
  unsigned short port = 0;
  // How long a call waits for the browser's answer; three calls in a row without one end a
  // started browser, which is started again.
  DWORD callTimeoutMs = 10000;
};

// Where the browser that serves the profile came from.
enum class BrowserOrigin {
  kSame,      // the browser served before still answers (only its connection was lost)
  kLeft,      // one left running on the profile by an earlier run, taken over
  kLaunched,  // started here
};

class BrowserLife {
 public:
  BrowserLife(const DevToolsEndpoint& endpoint, int viewWidth, int viewHeight, HANDLE stop,
              const std::atomic<bool>& interrupted, BrowserWaits& waits);
  BrowserLife(const BrowserLife&) = delete;
  BrowserLife& operator=(const BrowserLife&) = delete;

  // A browser that serves the profile, on port(): the one served before while it still
  // answers (a new one would not have the seller's login), else one left running there by an
  // earlier run, else a new one; none when none can be had.
  std::optional<BrowserOrigin> Bring();
  unsigned short port() const { return port_; }
  // The started browser's process has ended (with its exit code).
  bool Exited(DWORD* code) const;
  // Asks the started browser to close (it writes its profile on the way out), each step
  // bounded, and ends it when it does not.
  void Close();
  // Ends the started browser at once, without asking it (it does not answer).
  void End();

 private:
  // Ends a browser of the profile that is not ours yet: taken over when its port answers
  // (then true, with port_ set), else ended.
  bool TakeOverLeftBrowser();

  const DevToolsEndpoint& endpoint_;
  const int viewWidth_, viewHeight_;
  const HANDLE stop_;
  const std::atomic<bool>& interrupted_;
  BrowserWaits& waits_;
  UniqueHandle process_, job_;
  unsigned short port_ = 0;  // of the browser started (or taken over) here
};

// The WebSocket path ("/devtools/page/…") of the browser's first page; a new blank page when
// it has none.
std::optional<std::wstring> PageSocketPath(const std::wstring& host, unsigned short port,
                                           const std::atomic<bool>& interrupted);

}  // namespace ssz
