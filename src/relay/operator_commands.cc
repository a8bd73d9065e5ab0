#include "relay/operator_commands.h"

#include <optional>

#include "base/relay_markers.h"
#include "relay/book_entries.h"
#include "relay/frame_title.h"
#include "relay/recent_lines.h"
#include "relay/relay_texts.h"
#include "relay/remote_shutdown.h"
#include "relay/reply_report.h"
#include "relay/suggestion.h"
#include "relay/text_match.h"
#include "relay/transcript_entries.h"
#include "relay/visitors.h"
#include "settings/line_breaks.h"

namespace ssz {

std::optional<int> RowOfNumberWord(TextView word) {
  const double chinese = ChineseNumber(word);
  if (chinese > 0) return chinese > 1e6 ? 1000000 : static_cast<int>(chinese) - 1;
  if (word.size() == 4) {
    const double digits = DigitNumber(word);
    if (digits > 0) return static_cast<int>(digits) - 1001;
  }
  return std::nullopt;
}

std::optional<TextView> NumberWordMarked(TextView command, TextView marks) {
  constexpr TextView kBlanks = u" \u3000";
  const size_t first = command.find_first_not_of(kBlanks);
  if (first == TextView::npos) return std::nullopt;
  command = command.substr(first, command.find_last_not_of(kBlanks) - first + 1);
  if (marks.find(command.back()) == TextView::npos) return std::nullopt;
  command.remove_suffix(1);
  if (command.empty() || !RowOfNumberWord(command)) return std::nullopt;
  return command;
}

namespace {

// Types a reply into a buyer conversation and has it checked against that history once it is
// typed.
void TypeReply(RelayContext& ctx, WindowHandle window, const Text& text) {
  // An empty reply sends nothing and shows nothing: there is nothing to check.
  if (AsShownInHistory(text).empty()) {
    ctx.TypeForBuyer(window, text);
    return;
  }
  Text id;
  const WindowTable& table = ctx.state.table;
  for (int row = 0; row < table.Rows(); ++row)
    if (table.WindowOf(row) == window) id = WindowId(row, ctx.config().chineseIds);
  // Its buyer waits no longer once the history shows it (RunStatus::Read); until then, or
  // until it is reported undelivered, the status leaves the buyer out.
  ctx.TypeForBuyer(window, text,
                   [&replies = ctx.state.replies, window, id, text, typedAt = ctx.Now()](
                       bool sent) { replies.Expect(window, id, text, sent, typedAt); });
  ctx.DropSuggestion(window);
}

// The phone's "1001#": the conversation's latest suggested answer, typed as a reply; the phone
// hears why when there is none to type.
void SendSuggestion(RelayContext& ctx, TextView numberWord) {
  const WindowHandle window = ctx.state.table.WindowOf(*RowOfNumberWord(numberWord));
  const auto suggestion = ctx.state.suggestions.find(window);
  if (window == 0 || ctx.seams.chat.FrameTitle(window).empty()) {
    ctx.SendToPhone(UndeliveredReplyText(numberWord, kSuggestionNoConversation));
  } else if (suggestion == ctx.state.suggestions.end()) {
    ctx.SendToPhone(UndeliveredReplyText(numberWord, kSuggestionNone));
  } else {
    const Text answer = suggestion->second;  // the reply drops it
    TypeReply(ctx, window, answer);
    ctx.AddStatus(kStatusSuggestionSent);
  }
}

// "[1002]buyer_b 聊天记录读不到": a conversation whose history cannot be read, in few words.
Text HistoryFaultShort(TextView windowId, TextView buyerName) {
  return u"[" + Text(windowId) + u"]" + WithoutRelayMarkers(OneLineName(buyerName)) +
         Text(kHistoryFaultShort);
}

// The phone's "1002?": that conversation's last lines, to the phone only.
void SendRecentLines(RelayContext& ctx, TextView numberWord) {
  ChatClient& chat = ctx.seams.chat;
  const WindowHandle window = ctx.state.table.WindowOf(*RowOfNumberWord(numberWord));
  const FrameClass frame =
      window == 0 ? FrameClass{} : ClassifyTitle(NormalTitle(chat.FrameTitle(window)));
  if (frame.kind != FrameKind::kCustomer) {
    ctx.SendToPhone(UndeliveredReplyText(numberWord, kRecentLinesNoConversation));
    return;
  }
  const Text tail = chat.ReadTranscript(window, kReadWholeTail);
  ctx.AddStatus(kStatusRecentLinesSent);
  if (chat.LastReadFailed()) {
    ctx.SendToPhone(HistoryFaultShort(numberWord, frame.buyerName));
    return;
  }
  ctx.SendToPhone(RecentLinesText(numberWord, frame.buyerName, tail));
}

void SendToLastCustomer(RelayContext& ctx, const Text& text) {
  TypeReply(ctx, ctx.state.lastCustomer, text);
}

// A reply without a usable number: a phrase code becomes its full text.
void ReplyToLastCustomer(RelayContext& ctx, TextView command) {
  std::optional<Text> phrase;
  FindBookEntry(ctx.config().s2long, [&](const BookEntry& entry) {
    if (entry.key != command) return false;
    phrase = DecodeLineBreaks(entry.value);
    return true;
  });
  if (phrase) {
    SendToLastCustomer(ctx, *phrase);
    ctx.AddStatus(kStatusPhraseSent);
  } else {
    SendToLastCustomer(ctx, Text(command));
    ctx.AddStatus(kStatusReplySent);
  }
}

// What is broken now, for the status: histories unreadable for a minute or longer (of
// conversations still open), and 改价 waiting for the seller's login while it runs.
std::vector<Text> OpenFaults(const RelayContext& ctx, bool priceToolRuns) {
  std::vector<Text> faults;
  const LoopState& state = ctx.state;
  for (const auto& fault : state.historyFaults.Open(ctx.seams.clock.TickCount())) {
    const auto row = state.table.RowOf(fault.window);
    if (!row || ctx.seams.chat.FrameTitle(fault.window).empty()) continue;
    faults.push_back(HistoryFaultShort(WindowId(*row, ctx.config().chineseIds), fault.buyerName));
  }
  if (state.priceLoginNeeded && priceToolRuns) faults.push_back(Text(kPriceLoginFaultShort));
  return faults;
}

// "状态状态": how forwarding stands, answered in the relay conversation, never to a buyer.
void SendStatusReport(RelayContext& ctx) {
  ChatClient& chat = ctx.seams.chat;
  const auto waiting = ctx.state.status.WaitingBuyers(ctx.state.table, [&](WindowHandle w) {
    return !ctx.state.replies.Awaits(w) && !chat.FrameTitle(w).empty();
  });
  std::optional<bool> priceTool;
  if (ctx.seams.priceTool) priceTool = ctx.seams.priceTool->Running();
  ctx.AddStatus(kStatusReportSent);
  ctx.SendToPhone(StatusReport(ctx.state.status, waiting, ctx.Now(), ctx.config().chineseIds,
                               priceTool, ctx.config().remindMinutes,
                               OpenFaults(ctx, priceTool.value_or(true))));
}

// "状态状态" as the phone sends it: blanks around it (a phone keyboard adds one, a Chinese one
// a full-width one) do not make it a reply; blanks inside it do.
bool IsStatusCommand(TextView command) {
  constexpr TextView kBlanks = u" \u3000\t\u00A0\r\n";
  const size_t first = command.find_first_not_of(kBlanks);
  if (first == TextView::npos) return false;
  const TextView word = command.substr(first, command.find_last_not_of(kBlanks) - first + 1);
  return word.find_first_of(kBlanks) == TextView::npos && Contains(word, kStatusCommand) &&
         !Contains(word, kShowOrdersCommand);
}

void CarryOut(RelayContext& ctx, TextView command) {
  LoopState& state = ctx.state;
  if (IsShutdownCommand(command)) {
    RunRemoteShutdown(ctx.seams.host);  // and never typed to a buyer
    return;
  }
  if (Contains(command, kPriceChangeCommand)) {
    ctx.AddStatus(kStatusPriceChange);
    // The assistant starts on the request while the acknowledgement is typed.
    ctx.seams.settings.Write(kKeyChange, ReplaceAll(command, u"－", u"-"));
    ctx.SendToPhone(kPriceChangeAccepted);
    return;
  }
  if (IsStatusCommand(command)) {
    SendStatusReport(ctx);
    return;
  }
  if (const auto numberWord = OneKeyNumberWord(command)) {
    SendSuggestion(ctx, *numberWord);
    return;
  }
  if (const auto numberWord = RecentLinesNumberWord(command)) {
    SendRecentLines(ctx, *numberWord);
    return;
  }
  const size_t blank = command.find(u' ');
  if (blank != TextView::npos) {
    if (const auto row = RowOfNumberWord(command.substr(0, blank))) {
      // A number that names no open row goes nowhere: never to another buyer.
      if (const WindowHandle window = state.table.WindowOf(*row))
        TypeReply(ctx, window, Text(command.substr(blank + 1)));
    } else if (state.lastCustomer != 0) {
      SendToLastCustomer(ctx, Text(command));
    }
    return;
  }
  if (Contains(command, kShowOrdersCommand)) {
    ctx.AddStatus(kStatusOrdersAsked);
    ctx.SendToPhone(kOrdersAccepted);
    ctx.seams.settings.Write(kKeyOrder, kOrderShow);
    return;
  }
  if (state.lastCustomer != 0) ReplyToLastCustomer(ctx, command);
}

}  // namespace

void HandleOperatorCommands(RelayContext& ctx) {
  LoopState& state = ctx.state;
  const Text tail = ctx.seams.chat.ReadTranscript(state.operatorHandle, kRelayReadStop);
  const LocalTime readAt = ctx.Now();
  state.forwards.Confirm(0, tail, state.sellerAccount, readAt);
  const auto entries = TranscriptEntries(tail);
  for (TextView entry : entries) state.seenLines.Touch(entry, readAt);

  for (TextView entry : entries) {
    if (!IsRelayAccountEntry(entry) || state.seenLines.Contains(entry)) continue;
    // Carried out in an earlier run (the read went back past this run's test message, which
    // the history did not show yet): never a second time.
    if (state.journal->Done(entry)) {
      state.seenLines.Add(entry, ctx.Now());
      continue;
    }
    state.journal->Record(entry, ctx.Now());
    // A text with a route marker is one of the relay's own texts coming back: no command.
    Text command = MessageText(entry);
    if (Contains(command, u"->A")) command.clear();
    CarryOut(ctx, command);
    state.seenLines.Add(entry, ctx.Now());
  }
}

}  // namespace ssz
