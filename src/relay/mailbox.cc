#include "relay/mailbox.h"

#include "relay/relay_texts.h"
#include "relay/route_tag.h"

namespace ssz {

namespace {
// Whether the mailbox holds anything for the relay to look at.
bool HoldsSomething(SettingsFile& settings) {
  return !settings.Read(kKeyOrder).empty() || !settings.Read(kKeyMessage).empty() ||
         !settings.Read(kKeyChange).empty();
}

// Empties `key` unless the assistant has written a new value since it was read: the send
// takes about a second, during which the other program goes on writing the keys.
void ClearIfUnchanged(SettingsFile& settings, TextView key, TextView read) {
  if (settings.Read(key) == read) settings.Write(key, u"");
}

// The assistant's texts hold buyers' names and item titles: no route or entry markers of
// theirs. The key is emptied only once its text was typed; otherwise it waits in setup.ini.
bool SendKey(RelayContext& ctx, TextView status, TextView key, TextView value) {
  ctx.AddStatus(status);
  const Text text = WithoutRelayMarkers(value) + ctx.state.routeTag;
  if (!ctx.seams.chat.SendText(ctx.state.operatorHandle, text)) return false;
  ClearIfUnchanged(ctx.seams.settings, key, value);
  // The status names the assistant's wait for a login until it has sent something else.
  ctx.state.priceLoginNeeded = value == kPriceLoginNeeded;
  // The list the phone holds now: its buyers' forwards name their orders.
  ctx.state.unpaidOrders.Sent(value, ctx.Now());
  return true;
}
}  // namespace

void ForwardMailbox(RelayContext& ctx) {
  if (ctx.state.operatorHandle == 0) return;
  // While the relay conversation is gone, or texts from earlier still wait, the keys wait;
  // texts being typed are finished first when the keys hold something.
  SettingsFile& settings = ctx.seams.settings;
  if (!ctx.RelayOpen()) return;
  if (!ctx.FlushPhoneTexts() && !(HoldsSomething(settings) && ctx.TypePhoneTextsNow())) return;
  const Text order = settings.Read(kKeyOrder);
  const Text message = settings.Read(kKeyMessage);
  // Only the assistant's result is forwarded from tbchage: a PriceRequest there still waits
  // for the assistant, which replaces it with its result.
  Text change = settings.Read(kKeyChange);
  if (Contains(change, kPriceChangeCommand)) change.clear();
  if (order == kOrderSend) {
    // "发送" with nothing beside it: the assistant writes its text just after the word, so
    // the word stays for the pass that finds the text.
    if (message.empty() && change.empty()) return;
    // A price change's result before the list the assistant sends after it.
    if (!change.empty() && !SendKey(ctx, kStatusPriceResultSent, kKeyChange, change)) return;
    if (!message.empty() && !SendKey(ctx, kStatusOrdersSent, kKeyMessage, message)) return;
    // Left in place while a text waits: one that arrived meanwhile, or the request whose
    // result the assistant writes after its "发送", so that the pass that finds it sends it.
    if (settings.Read(kKeyMessage).empty() && settings.Read(kKeyChange).empty())
      ClearIfUnchanged(settings, kKeyOrder, order);
  } else if (order.empty() && !message.empty()) {
    // A text whose "发送" an earlier pass took while the assistant was between its writes:
    // only the assistant writes tbmsg, so it is sent rather than left behind.
    SendKey(ctx, kStatusOrdersSent, kKeyMessage, message);
  } else if (order == kOrderSendAndShow) {
    if (!change.empty()) SendKey(ctx, kStatusPriceResultSent, kKeyChange, change);
  }
}

}  // namespace ssz
