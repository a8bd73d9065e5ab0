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
  if (!config.outtime.empty()) {
    ctx.AddStatus(kStatusTimeoutReply);
    // A copy: the editor may change while SendText waits.
    const Text reply(config.outtime);
    ctx.state.status.TypedForBuyer(row, window, reply);  // the buyer still waits for the seller
    ctx.seams.chat.SendText(window, reply);
  }
  if (ctx.config().closeOnTimeout) {
    table.Clear(row);
    ctx.seams.chat.CloseFrame(window);
    ctx.AddStatus(kStatusTimeoutClosed);
  } else {
    table.Mark(row);
  }
  return false;
}

}  // namespace ssz
