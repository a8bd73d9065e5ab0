#include "relay/suggestion.h"

#include "relay/book_entries.h"
#include "relay/operator_commands.h"
#include "relay/text_match.h"
#include "settings/line_breaks.h"

namespace ssz {

namespace {

// Characters of an answer shown in a forward; a longer one ends with "…".
constexpr size_t kShownAnswer = 30;

}  // namespace

std::optional<Text> SuggestedAnswer(TextView book, TextView message, double bound,
                                    const SeenLines& seen) {
  if (bound <= 0) return std::nullopt;
  std::optional<TextView> best;
  double bestScore = 0;
  FindBookEntry(book, [&](const BookEntry& entry) {
    const double score = MatchScore(entry.key, message);
    if (score < bound || (best && score <= bestScore)) return false;
    if (entry.value.empty() || seen.AnyContains(entry.value)) return false;
    best = entry.value;
    bestScore = score;
    return false;  // every entry is scored
  });
  if (!best) return std::nullopt;
  return DecodeLineBreaks(*best);
}

Text SuggestionNote(TextView windowId, TextView answer) {
  Text note = u" 【建议回复";
  note += windowId;
  note += u"#】";
  size_t shown = 0;
  for (size_t i = 0; i < answer.size(); ++i) {
    if (shown == kShownAnswer) {
      note += u"…";
      break;
    }
    const char16_t c = answer[i];
    if (c == u'\r') continue;  // CR LF and LF alike become one blank
    note += c == u'\n' ? u' ' : c;
    ++shown;
  }
  return note;
}

std::optional<TextView> OneKeyNumberWord(TextView command) {
  return NumberWordMarked(command, u"#＃");
}

}  // namespace ssz
