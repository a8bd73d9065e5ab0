// What the order cycle shows in the assistant's window: Text1 (the address) and Label1.
#pragma once

#include "base/text.h"

namespace ssz {

class CycleView {
 public:
  virtual ~CycleView() = default;
  virtual void ShowAddress(TextView address) = 0;  // Text1
  virtual void ShowState(TextView message) = 0;    // Label1
};

}  // namespace ssz
