#include "relay/relay_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostic_log.h"
#include "base/wait_loop.h"
#include "chatclient/window_name.h"
#include "relay/buyer_handler.h"
#include "relay/mailbox.h"
#include "relay/operator_commands.h"
#include "relay/relay_texts.h"
#include "relay/reply_report.h"
#include "relay/route_tag.h"
#include "relay/timeout_step.h"

namespace ssz {

namespace {
constexpr uint32_t kPassWaitMs = 3000;
// A chat client whose window order loops must not hold the pass forever.
constexpr size_t kMaxWindowsPerPass = 4096;

int TimeoutMinutesOf(const RelayConfig& config) {
  return config.timeoutOption == 0 ? 10 : config.timeoutOption == 1 ? 20 : 30;
}
}  // namespace

RelayLoop::RelayLoop(RelaySeams& seams) : seams_(seams) {
  seams_.status.Start();
  const RelayConfig& config = seams_.config.Current();
  state_.timeoutMinutes = TimeoutMinutesOf(config);
  state_.routeTag = RouteTag(config);
  state_.journal.emplace(seams_.programFiles, seams_.clock.Now());
  state_.status.Start(seams_.clock.Now());
}

RelayLoop::~RelayLoop() { FinishTyping(); }

void RelayLoop::FinishTyping() {
  // A text set into a box must get its Enter, and the typing's answers still reach this
  // run's state, which goes with the loop.
  state_.ending = true;
  while (const std::optional<uint32_t> step = ctx_.RunTyping())
    seams_.waiter.WaitMs(std::max<uint32_t>(*step, 1));
}

bool RelayLoop::RunPass() {
  if (StopTestHolds()) return false;
  ForwardMailbox(ctx_);
  if (seams_.settingsWrites) mailboxAfterForward_ = ReadMailboxKeys(seams_.settings);
  WalkWindows();
  EndPass();
  return true;
}

bool RelayLoop::StopTestHolds() {
  if (!seams_.host.Running()) return true;
  if (!state_.firstPass && !state_.relaySeen) {
    FinishTyping();  // not held up by the box
    seams_.host.ShowMessage(kMissingRelayBox);
    return true;
  }
  const RelayConfig& config = seams_.config.Current();
  if (config.qq.empty() && config.fx.empty()) {
    FinishTyping();
    seams_.host.ShowMessage(kNoNumbersBox);
    return true;
  }
  return false;
}

void RelayLoop::WalkWindows() {
  ChatClient& chat = seams_.chat;
  // The conversations are listed first: one that closes while the loop types into it (the
  // buyer leaves, a timeout closes it) would otherwise end the walk there, and the buyers
  // listed after it would wait for a pass in which nothing closes.
  std::vector<WindowHandle> frames;
  for (WindowHandle w = chat.NextFrame(0); w != 0 && frames.size() < kMaxWindowsPerPass;
       w = chat.NextFrame(w))
    frames.push_back(w);
  PassFindings found;
  for (const WindowHandle window : frames) {
    const Text title = NormalTitle(chat.FrameTitle(window));
    const FrameClass frame = ClassifyTitle(title);
    found.Count(window, title, frame.kind);
    if (frame.kind == FrameKind::kRelay) {
      VisitRelay(window, frame);
    } else if (frame.kind == FrameKind::kCustomer) {
      VisitCustomer(window, frame);
    }
    ctx_.RunTyping();  // the Enters that came due meanwhile, not only in the wait
  }
  NoteFindings(findings_, found);
  findings_ = found;
}

void RelayLoop::VisitRelay(WindowHandle window, const FrameClass& frame) {
  state_.relaySeen = true;
  state_.operatorHandle = window;
  if (state_.firstPass) {
    seams_.chat.SendText(window, Text(kTestMessage) + state_.routeTag);
    ctx_.AddStatus(kStatusTestSent);
  }
  if (frame.sellerAccount) state_.sellerAccount = *frame.sellerAccount;
  ctx_.FlushPhoneTexts();  // what waited while the relay conversation was gone
  HandleOperatorCommands(ctx_);
}

void RelayLoop::VisitCustomer(WindowHandle window, const FrameClass& frame) {
  ChatClient& chat = seams_.chat;
  // A gone conversation whose forward still waits for the relay conversation keeps its row:
  // the phone will read that number as naming it.
  const bool known = state_.table.RowOf(window).has_value();
  const auto row = state_.table.Lookup(window, ctx_.Now(), [&](WindowHandle w) {
    return !chat.FrameTitle(w).empty() || state_.outbox.Names(w);
  });
  // Every number up to 9999 holds an open conversation: this one waits, unread, for a free
  // row rather than be forwarded under a number that names another buyer.
  if (!row) {
    Diagnostics().Failure("table:full", "buyer " + WindowName(window) +
                                            " waits for a number: every one names an open"
                                            " conversation");
    return;
  }
  if (!known)
    Diagnostics().Note("conversation " + ToUtf8(WindowId(*row, false)) + ": " + WindowName(window));
  if (!RunTimeoutStep(ctx_, window, *row)) return;
  HandleBuyer(ctx_, window, frame.buyerName, *row);
}

void RelayLoop::EndPass() {
  ReportUndeliveredReplies();
  RemindOfWaitingBuyers();
  // A suggestion lives as long as its conversation keeps its number.
  std::erase_if(state_.suggestions,
                [&](const auto& kept) { return !state_.table.RowOf(kept.first).has_value(); });
  state_.historyFaults.ForgetGone(
      [&](WindowHandle window) { return !state_.table.RowOf(window).has_value(); });
  TypeMissingForwardsAgain();
  if (state_.firstPass)
    state_.firstPass = false;  // the second pass follows at once
  else
    WaitBetweenPasses();
  state_.seenLines.Cut(ctx_.Now());
}

// The 3 s between passes, ended as soon as the assistant has written a text for the phone
// into the mailbox: it is forwarded at once, not at the next pass. The typing goes on
// meanwhile, each of its steps on time.
void RelayLoop::WaitBetweenPasses() {
  const uint32_t start = seams_.clock.TickCount();
  for (uint32_t waited = 0; waited < kPassWaitMs;
       waited = ElapsedMs(start, seams_.clock.TickCount())) {
    uint32_t wait = kPassWaitMs - waited;
    if (const std::optional<uint32_t> step = ctx_.RunTyping())
      wait = std::clamp<uint32_t>(*step, 1, wait);
    if (!seams_.settingsWrites) {
      seams_.waiter.WaitMs(wait);
      continue;
    }
    if (seams_.settingsWrites->WaitMsOrSettingsWrite(wait) &&
        TextForPhoneWritten(mailboxAfterForward_, ReadMailboxKeys(seams_.settings)))
      return;
  }
}

void RelayLoop::ReportUndeliveredReplies() {
  for (const TypedReply& reply : state_.replies.TakeOverdue(ctx_.Now())) {
    ++undeliveredReported_;
    Diagnostics().Failure(
        "send:not-seen",
        "conversation " +
            (reply.windowId.empty() ? WindowName(reply.window) : ToUtf8(reply.windowId)) +
            ": a reply of " + std::to_string(reply.text.size()) +
            " characters was not seen in its history (the phone is told)");
    ctx_.SendToPhone(UndeliveredReplyText(reply.windowId, reply.text));
  }
}

// One text a pass names the buyers whose forwarded messages have waited the reminder's
// minutes for a reply, once per waiting.
void RelayLoop::RemindOfWaitingBuyers() {
  const RelayConfig& config = seams_.config.Current();
  if (state_.firstPass || config.remindMinutes <= 0) return;
  ChatClient& chat = seams_.chat;
  // As the status counts them: a buyer whose reply is on its way waits no more.
  const auto due = state_.status.TakeDueReminders(
      state_.table,
      [&](WindowHandle w) { return !state_.replies.Awaits(w) && !chat.FrameTitle(w).empty(); },
      ctx_.Now(), config.remindMinutes);
  if (due.empty()) return;
  ctx_.AddStatus(kStatusReminderSent);
  ctx_.SendToPhone(ReminderText(due, ctx_.Now(), config.chineseIds));
}

size_t RelayLoop::SuggestionCharacters() const {
  size_t characters = 0;
  for (const auto& [window, answer] : state_.suggestions) characters += answer.size();
  return characters;
}

void RelayLoop::TypeMissingForwardsAgain() {
  for (const TypedReply& text : state_.forwards.TakeOverdue(ctx_.Now())) {
    if (text.again) {
      Diagnostics().Failure("send:phone-text-lost",
                            "a text for the phone of " + std::to_string(text.text.size()) +
                                " characters is missing in the relay conversation also after it"
                                " was typed again");
      continue;
    }
    Diagnostics().Failure("send:phone-text-missing",
                          "a text for the phone of " + std::to_string(text.text.size()) +
                              " characters is missing in the relay conversation's history while"
                              " later ones show: typed again once");
    state_.typeAgain.push_back(text.text);
    ctx_.QueueForPhone(text.text);
  }
}

RelayLoop::Footprint RelayLoop::footprint() const {
  return {state_.seenLines.size(), state_.seenLines.characters(), state_.knownVisitors.size(),
          state_.knownVisitors.characters(),
          state_.lastForward.size() + state_.sellerAccount.size() + state_.routeTag.size() +
              state_.outbox.characters() + state_.replies.characters() + SuggestionCharacters() +
              state_.forwards.characters() + state_.journal->size() * 16};
}

}  // namespace ssz
