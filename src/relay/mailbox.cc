#include "relay/mailbox.h"

#include "relay/relay_texts.h"
#include "relay/route_tag.h"

namespace ssz {

namespace {
// The assistant's texts hold buyers' names and item titles: no route markers of theirs.
void SendKey(RelayContext& ctx, TextView status, TextView key, TextView value) {
  ctx.AddStatus(status);
  ctx.SendToPhone(WithoutRouteMarkers(value));
  ctx.seams.settings.Write(key, u"");
}
}  // namespace

void ForwardMailbox(RelayContext& ctx) {
  if (ctx.state.operatorHandle == 0) return;
  SettingsFile& settings = ctx.seams.settings;
  const Text order = settings.Read(kKeyOrder);
  const Text message = settings.Read(kKeyMessage);
  const Text change = settings.Read(kKeyChange);
  if (order == kOrderSend) {
    if (!message.empty()) SendKey(ctx, kStatusOrdersSent, kKeyMessage, message);
    if (!change.empty()) SendKey(ctx, kStatusPriceResultSent, kKeyChange, change);
    settings.Write(kKeyOrder, u"");
  } else if (order == kOrderSendAndShow) {
    if (!change.empty()) SendKey(ctx, kStatusPriceResultSent, kKeyChange, change);
  }
}

}  // namespace ssz
