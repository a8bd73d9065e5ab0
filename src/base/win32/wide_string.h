// The system's text as the platform's wide string. Both are UTF-16 on Windows, so the code
// units pass unchanged; no <windows.h> needed.
#pragma once

#include <string>

#include "base/text.h"

namespace ssz {

inline std::wstring WideString(TextView text) { return std::wstring(text.begin(), text.end()); }

}  // namespace ssz
