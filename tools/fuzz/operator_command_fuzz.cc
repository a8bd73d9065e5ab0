// The phone's commands as the relay parses them: a relay conversation's transcript tail cut
// into entries, their texts and number words.
#include "fuzz_input.h"
#include "relay/operator_commands.h"
#include "relay/text_match.h"
#include "relay/transcript_entries.h"
#include "relay/window_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ssz::Text input = ssz::fuzz::Units(data, size);
  const auto [tail, buyer] = ssz::fuzz::SplitAtNul(input);
  for (ssz::TextView entry : ssz::TranscriptEntries(tail)) {
    (void)ssz::IsRelayAccountEntry(entry);
    (void)ssz::IsBuyerEntry(entry, buyer, u"seller_b");
    const ssz::Text command = ssz::MessageText(entry);
    const size_t blank = command.find(u' ');
    const auto row = ssz::RowOfNumberWord(command.substr(0, blank));
    if (row && *row >= 0 && *row < ssz::WindowTable::kMostRows) (void)ssz::WindowId(*row, true);
    (void)ssz::ChineseNumber(command);
    (void)ssz::DigitNumber(command);
  }
  return 0;
}
