/*
 * Gives local wall time from GetLocalTime and a millisecond tick count from timeGetTime.
 */
#include "chatclient/win32/win32_clock.h"

#include <mmsystem.h>
#include <windows.h>

namespace ssz {

LocalTime Win32Clock::Now() const {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// timeGetTime's count wraps after about 49.7 days.
uint32_t Win32Clock::TickCount() const { return timeGetTime(); }

}  // namespace ssz
