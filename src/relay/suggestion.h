// Suggested answers: when the answer book knows a buyer's question only roughly (no entry
// scores high enough to answer by itself), the forward shows the phone the best entry's
// answer, and the phone's "1001#" types it into that conversation.
#pragma once

#include <optional>

#include "base/text.h"
#include "relay/seen_lines.h"

namespace ssz {

// The decoded answer of the answer book's entry that scores best against `message`, at least
// `bound` (the first in book order among equals), passing over entries whose answer `seen`
// already holds. Nothing when `bound` is 0 (suggestions off) or no entry reaches it.
std::optional<Text> SuggestedAnswer(TextView book, TextView message, double bound,
                                    const SeenLines& seen);

// What the forward carries after the buyer's message: " 【建议回复1001#】" and the answer on
// one line, cut to a small screen's width with "…".
Text SuggestionNote(TextView windowId, TextView answer);

// The number word of the phone's one-key send "1001#" (or "一#"; blanks around it allowed;
// "＃" as well as "#"), when `command` is one.
std::optional<TextView> OneKeyNumberWord(TextView command);

}  // namespace ssz
