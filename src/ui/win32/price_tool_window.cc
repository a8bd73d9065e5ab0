#include "ui/win32/price_tool_window.h"

#include <windows.h>

namespace ssz {

bool PriceToolWindow::Running() const {
  // 改价's window caption; FindWindow finds hidden windows too.
  return FindWindowW(nullptr, L"改价窗口－随身掌柜专用") != nullptr;
}

}  // namespace ssz
