#include "relay/timeout_step.h"

#include "relay/relay_texts.h"

namespace ssz {

bool RunTimeoutStep(RelayContext& ctx, WindowHandle window, int row) {
  WindowTable& table = ctx.state.table;
  const LocalTime now = ctx.Now();
  const auto since = table.TimeOf(row);
  if (!since) {
    table.Stamp(row, now);
    return true;
  }
  // One timeout reply per silence: the buyer is not told again and again while the
  // conversation merely stays open; his next message stamps the row and ends the mark.
  if (table.Marked(row)) return true;
  const int64_t elapsed = MinuteNumber(now) - MinuteNumber(*since);
  const int limit = ctx.state.timeoutMinutes;
  if (elapsed > limit + 30) {  // not looked at for long (a box held the loop): a new start
    table.Stamp(row, now);
    return true;
  }
  if (elapsed <= limit) return true;

  const RelayConfig& config = ctx.config();
  const bool close = config.closeOnTimeout;
  if (!config.outtime.empty()) {
    ctx.AddStatus(kStatusTimeoutReply);
    const Text reply(config.outtime);
    ctx.state.status.TypedForBuyer(row, window, reply);  // the buyer still waits for the seller
    // A conversation to close is closed once its reply is over, not under it.
    std::function<void(bool)> then;
    if (close) then = [&chat = ctx.seams.chat, window](bool) { chat.CloseFrame(window); };
    ctx.TypeForBuyer(window, reply, std::move(then));
  } else if (close) {
    ctx.seams.chat.CloseFrame(window);
  }
  if (close) {
    table.Clear(row);
    ctx.AddStatus(kStatusTimeoutClosed);
  } else {
    table.Mark(row);
  }
  return false;
}

}  // namespace ssz
