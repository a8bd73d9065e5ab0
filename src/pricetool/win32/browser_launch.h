// Finding and starting a Chromium-family browser (Edge, Chrome, Chromium) headless, with
// remote debugging on a loopback port that the browser chooses and reports.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <optional>
#include <string>

#include "base/win32/scoped.h"

namespace ssz {

// Edge, else Chrome, from their usual install folders or the App Paths registration;
// none when neither is installed.
std::optional<std::wstring> FindInstalledChromium();

struct LaunchedBrowser {
  UniqueHandle process;
  unsigned short port = 0;
};

// Starts `program` headless with its own profile in `profileFolder` (created when missing,
// so a login survives restarts) and a viewport of `width` × `height`, adding `extraArgs`.
// Remote debugging listens on a free port of 127.0.0.1, read back from the profile's
// DevToolsActivePort file. A program given as a Unix path (Linux's browser under Wine) gets
// the profile's Unix path. None when the browser does not start or report its port within
// 30 s.
std::optional<LaunchedBrowser> LaunchHeadless(const std::wstring& program,
                                              const std::wstring& profileFolder,
                                              const std::wstring& extraArgs, int width, int height);

}  // namespace ssz
