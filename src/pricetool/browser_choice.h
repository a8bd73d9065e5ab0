// Which browser engine the assistant uses, from setting `browser` of section option.
#pragma once

#include <cstdint>

#include "base/text.h"

namespace ssz {

struct BrowserChoice {
  enum class Kind {
    kFindInstalled,  // empty: Edge, else Chrome, else the WebBrowser control
    kControl,        // "ie": the WebBrowser control
    kProgram,        // a browser program's path
    kAttach,         // "host:port": a browser already started with remote debugging
  };
  Kind kind = Kind::kFindInstalled;
  Text program;       // kProgram
  Text host;          // kAttach
  uint16_t port = 0;  // kAttach
};

// Blanks around the value are ignored; "ie" in any case names the control. A value of the
// form host:port (a port of digits from 1 to 65535, a host without slashes, backslashes or
// blanks and longer than a drive letter) attaches; any other value is a program's path.
BrowserChoice ParseBrowserSetting(TextView value);

}  // namespace ssz
