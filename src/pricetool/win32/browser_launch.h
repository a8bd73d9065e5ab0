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

// The command line that starts `program` headless with its own profile in `profileFolder`
// (its Unix path for a program given as a Unix path: Linux's browser under Wine), a window of
// `width` × `height`, Chinese as its language, without the marks of an automated browser,
// and `extraArgs`; remote debugging on a free port of 127.0.0.1.
std::wstring HeadlessCommandLine(const std::wstring& program, const std::wstring& profile,
                                 const std::wstring& extraArgs, int width, int height);

// Starts the browser of HeadlessCommandLine with its profile in `profileFolder` (created when
// missing, so a login survives restarts) and reads its port back from the profile's
// DevToolsActivePort file. None when it cannot start, ends before it reports its port
// (noticed at once), does not report it within 30 s, or `stop` is signalled meanwhile; the
// cause goes to the diagnostic log.
std::optional<LaunchedBrowser> LaunchHeadless(const std::wstring& program,
                                              const std::wstring& profileFolder,
                                              const std::wstring& extraArgs, int width, int height,
                                              HANDLE stop);

}  // namespace ssz
