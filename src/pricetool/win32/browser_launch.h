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
  UniqueHandle process;  // none for a program of the host system under Wine
  // Holds the browser and every process it starts, and ends them all when the last handle
  // to it closes (the assistant's end, however it ends). None where the platform cannot put
  // the browser in it: under Wine the browser is a Linux process, outside Wine's jobs.
  UniqueHandle job;
  unsigned short port = 0;
};

// The port a browser of `profileFolder` listens on, from the profile's DevToolsActivePort
// (left behind by a browser that still runs, or by one that ended); 0 when none.
unsigned short ActivePort(const std::wstring& profileFolder);

// What EndProfileHolder found.
enum class ProfileHolder {
  kNone,     // no browser holds the profile
  kEnded,    // the browser that held it ended when asked, within the grace time
  kKilled,   // ... it did not, and was killed
  kUnknown,  // it could not be told (a browser of Windows, or no answer in time)
};

// Ends the browser that holds `profileFolder` (a browser left running by an earlier run, or
// one that stopped answering): asked to end, given `graceMs`, then killed. Only a browser
// started by its Unix path (Linux's browser under Wine) can be found this way: its lock
// names its process, whose command line must name this profile. A browser of Windows is
// ended with its job; for it this answers kUnknown. `stop` cuts the wait short.
ProfileHolder EndProfileHolder(const std::wstring& program, const std::wstring& profileFolder,
                               DWORD graceMs, HANDLE stop);

// The command line that starts `program` headless with its own profile in `profileFolder`
// (its Unix path for a program given as a Unix path: Linux's browser under Wine), a window of
// `width` × `height`, Chinese as its language, without the marks of an automated browser,
// and `extraArgs`; remote debugging on a free port of 127.0.0.1.
std::wstring HeadlessCommandLine(const std::wstring& program, const std::wstring& profile,
                                 const std::wstring& extraArgs, int width, int height);

// Starts the browser of HeadlessCommandLine with its profile in `profileFolder` (created when
// missing, so a login survives restarts), in a job object that ends it with the assistant
// where the platform allows, and reads its port back from the profile's DevToolsActivePort
// file (a stale one is removed first: the caller has ended any browser that held it). None when it
// cannot start, ends before it reports its port (noticed at once), does not report it within 30 s,
// or `stop` is signalled meanwhile; the cause goes to the diagnostic log.
std::optional<LaunchedBrowser> LaunchHeadless(const std::wstring& program,
                                              const std::wstring& profileFolder,
                                              const std::wstring& extraArgs, int width, int height,
                                              HANDLE stop);

}  // namespace ssz
