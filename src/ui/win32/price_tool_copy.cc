/*
 * Reports whether 改价 runs from folder_, through InstanceRunning.
 */
#include "ui/win32/price_tool_copy.h"

#include "base/win32/single_instance.h"

namespace ssz {

bool PriceToolCopy::Running() const { return InstanceRunning(kPriceToolCopyName, folder_); }

}  // namespace ssz
