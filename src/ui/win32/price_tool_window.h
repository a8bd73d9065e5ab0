// Whether 改价 runs: its window is there (shown, or hidden as relayhost starts it).
#pragma once

#include "relay/relay_engine.h"

namespace ssz {

class PriceToolWindow final : public PriceToolProbe {
 public:
  bool Running() const override;
};

}  // namespace ssz
