// The marketplace's trade site: scheme and host on which the list and price-change
// addresses are built (setting "tradesite" of section "option"; tests point it elsewhere).
#pragma once

#include "base/text.h"

namespace ssz {

class SettingsFile;

// The setting without trailing "/", or "https://trade.taobao.com" when it is empty.
Text TradeSite(SettingsFile& settings);

}  // namespace ssz
