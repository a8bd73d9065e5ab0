// An owned WinHTTP handle (session, connection, request or WebSocket), closed once.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

#include "base/win32/unique_resource.h"

namespace ssz {

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static constexpr Handle kNone = nullptr;
  static bool Held(Handle h) { return h != nullptr; }
  static void Free(Handle h) { WinHttpCloseHandle(h); }
};
using InternetHandle = UniqueResource<InternetHandleTraits>;

}  // namespace ssz
