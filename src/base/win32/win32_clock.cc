#include "base/win32/win32_clock.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

namespace ssz {

LocalTime Win32Clock::Now() const {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

uint32_t Win32Clock::TickCount() const { return timeGetTime(); }

}  // namespace ssz
