// The transcript scan over any history text and stop text.
#include "chatclient/transcript_scan.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ssz::Text input = ssz::fuzz::Units(data, size);
  const auto [history, stop] = ssz::fuzz::SplitAtNul(input);
  const ssz::LocalTime now{2024, 5, 20, 10, 25, 40};
  const ssz::Text tail = ssz::ScanTranscript(history, stop, now);
  // A tail is "|" alone or holds at least one entry start.
  if (tail.find(u'|') == ssz::Text::npos) __builtin_trap();
  return 0;
}
