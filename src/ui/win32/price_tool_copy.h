// Whether 改价 runs from relayhost's folder: its copy there holds its single-copy mutex
// (shown, hidden as relayhost starts it, or still starting). A copy in another folder, or any
// other window with 改价's caption, does not count.
#pragma once

#include <string>

#include "base/win32/single_instance.h"
#include "relay/relay_engine.h"

namespace ssz {

class PriceToolCopy final : public PriceToolProbe {
 public:
  explicit PriceToolCopy(std::wstring folder) : folder_(std::move(folder)) {}
  bool Running() const override;

 private:
  const std::wstring folder_;
};

}  // namespace ssz
