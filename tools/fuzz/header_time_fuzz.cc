// The header time: any text, read as a date and time or as a time of a given day.
#include "base/clock.h"
#include "chatclient/header_time.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ssz::Text text = ssz::fuzz::Units(data, size);
  const ssz::LocalTime day{2024, 5, 20, 0, 0, 0};
  if (const auto t = ssz::ParseHeaderTime(text); t && !ssz::IsValid(*t)) __builtin_trap();
  if (const auto t = ssz::ParseTimeOfDay(text, day); t && !ssz::IsValid(*t)) __builtin_trap();
  return 0;
}
