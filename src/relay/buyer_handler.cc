#include "relay/buyer_handler.h"

#include <optional>

#include "relay/book_entries.h"
#include "relay/forward_text.h"
#include "relay/relay_texts.h"
#include "relay/suggestion.h"
#include "relay/text_match.h"
#include "relay/transcript_entries.h"
#include "settings/line_breaks.h"

namespace ssz {

namespace {

// The answer of the first book entry whose question scores 0.8 or more against `message`
// and whose answer the loop has not already met in a handled entry.
std::optional<Text> BookAnswer(const RelayContext& ctx, TextView message) {
  std::optional<Text> answer;
  FindBookEntry(ctx.config().qalist, [&](const BookEntry& entry) {
    if (MatchScore(entry.key, message) < 0.8) return false;
    if (entry.value.empty() || ctx.state.seenLines.AnyContains(entry.value)) return false;
    answer = DecodeLineBreaks(entry.value);
    return true;
  });
  return answer;
}

// The buyer's order waiting for payment, from the list the assistant sent to the phone last;
// nothing while the assistant is not running: its list may be stale.
Text UnpaidOrderTag(const RelayContext& ctx, TextView buyerName) {
  Text tag = ctx.state.unpaidOrders.TagFor(buyerName, ctx.Now());
  const PriceToolProbe* priceTool = ctx.seams.priceTool;
  if (!tag.empty() && priceTool && !priceTool->Running()) tag.clear();
  return tag;
}

// Forwards one new buyer entry to the phone (after the first pass).
void Forward(RelayContext& ctx, WindowHandle window, TextView buyerName, int row, TextView entry) {
  LoopState& state = ctx.state;
  const RelayConfig& config = ctx.config();
  const Text id = WindowId(row, config.chineseIds);
  const Text message = MessageText(entry);
  std::optional<Text> suggestion;
  if (!state.firstPass && !config.qalist.empty())
    suggestion = SuggestedAnswer(config.qalist, message, config.suggestBound, state.seenLines);
  Text note = suggestion ? SuggestionNote(id, *suggestion) : Text();
  note += UnpaidOrderTag(ctx, buyerName);
  const Text forward = ForwardText(id, buyerName, message, state.routeTag, note);
  if (!state.firstPass) {
    if (forward != state.lastForward) {
      ctx.QueueForPhone(forward, window);
      state.table.Stamp(row, ctx.Now());
      state.status.Forwarded(row, window, buyerName, entry, ctx.Now());
    }
    if (suggestion) state.suggestions[window] = std::move(*suggestion);
    state.lastCustomer = window;
    ctx.AddStatus(kStatusForwarded);
    if (Contains(forward, u"改") && Contains(forward, u"价")) ctx.SendToPhone(kPriceHint);
  }
  state.seenLines.Add(entry, ctx.Now());
  if (!state.firstPass) state.journal->Record(entry, ctx.Now());
  state.lastForward = forward;
}

void GreetVisitor(RelayContext& ctx, WindowHandle window, TextView buyerName, int row) {
  LoopState& state = ctx.state;
  if (state.knownVisitors.Known(buyerName)) return;
  if (state.firstPass) {  // buyers whose conversations were open at the start are known
    state.knownVisitors.Add(buyerName);
    return;
  }
  if (ctx.config().guestlist)
    ctx.seams.files.AppendLine(kVisitorLogFile,
                               VisitorLogLine(ctx.seams.clock, ctx.Now(), buyerName));
  Text line = u" ";  // (built step by step: GCC 12 warns falsely on u" " + Text)
  line += OneLineName(buyerName);
  line += kStatusVisitorSuffix;
  ctx.AddStatus(line);
  auto greet = [&](const Text& hello) {
    if (hello.empty()) return;
    state.status.TypedForBuyer(row, window, hello);  // a greeting answers nothing
    ctx.TypeForBuyer(window, hello);
  };
  greet(ctx.config().hello1);
  greet(ctx.config().hello2);
  state.knownVisitors.Add(buyerName);
}

// A history that cannot be read for a minute is the seller's to look at: the phone is told,
// and told again once it can be read.
void TellOfHistoryFault(RelayContext& ctx, WindowHandle window, TextView buyerName, int row,
                        bool failed) {
  const auto notice =
      ctx.state.historyFaults.Read(window, buyerName, failed, ctx.seams.clock.TickCount());
  if (notice == HistoryFaults::Notice::kNone) return;
  ctx.SendToPhone(HistoryFaultText(WindowId(row, ctx.config().chineseIds), buyerName, notice));
}

}  // namespace

void HandleBuyer(RelayContext& ctx, WindowHandle window, TextView buyerName, int row) {
  LoopState& state = ctx.state;
  const Text tail = ctx.seams.chat.ReadTranscript(window, kReadWholeTail);
  const LocalTime readAt = ctx.Now();
  TellOfHistoryFault(ctx, window, buyerName, row, ctx.seams.chat.LastReadFailed());
  state.replies.Confirm(window, tail, state.sellerAccount, readAt);
  // A line of the seller (a reply from the phone or one typed at the PC) drops a suggestion.
  if (state.status.Read(row, window, tail, state.sellerAccount)) ctx.DropSuggestion(window);
  const auto entries = TranscriptEntries(tail);
  for (TextView entry : entries) state.seenLines.Touch(entry, readAt);

  for (TextView entry : entries) {
    if (!IsBuyerEntry(entry, buyerName, state.sellerAccount) || state.seenLines.Contains(entry))
      continue;
    // Handled in an earlier run, and shown again only now (the conversation was closed, its
    // history hung or late when this run began): never a second time.
    if (state.journal->Done(entry)) {
      state.seenLines.Add(entry, ctx.Now());
      continue;
    }
    if (!ctx.config().qalist.empty()) {
      if (const auto answer = BookAnswer(ctx, MessageText(entry))) {
        state.status.TypedForBuyer(row, window, *answer);
        ctx.TypeForBuyer(window, *answer);
        ctx.DropSuggestion(window);
        state.table.Stamp(row, ctx.Now());
        state.seenLines.Add(entry, ctx.Now());
        state.journal->Record(entry, ctx.Now());
        ctx.AddStatus(kStatusAnswered);
        state.status.Answered();
        return;  // the answer ends the conversation's turn, visitor step included
      }
    }
    Forward(ctx, window, buyerName, row, entry);
  }
  GreetVisitor(ctx, window, buyerName, row);
}

}  // namespace ssz
