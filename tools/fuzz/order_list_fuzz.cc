// The order list cutting over any page text, and the summary of what it found.
#include "fuzz_input.h"
#include "pricetool/order_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ssz::Text page = ssz::fuzz::Units(data, size);
  const auto orders = ssz::CutOrderList(page);
  (void)ssz::OrderSummaryText(orders);
  return 0;
}
