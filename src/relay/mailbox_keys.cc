/*
 * Reads the three mailbox keys together, and judges from two readings whether the assistant wrote
 * a text meant for the phone.
 */
#include "relay/mailbox_keys.h"

#include "settings/exchange_keys.h"

namespace ssz {

MailboxKeys ReadMailboxKeys(SettingsFile& settings) {
  MailboxKeys keys;
  keys.order = settings.Read(kKeyOrder);
  keys.message = settings.Read(kKeyMessage);
  keys.change = settings.Read(kKeyChange);
  return keys;
}

bool TextForPhoneWritten(const MailboxKeys& before, const MailboxKeys& now) {
  if (now == before) return false;
  if (!now.message.empty()) return true;
  // rfind at 0 tests that tborder begins with kOrderSend.
  return now.order.rfind(kOrderSend, 0) == 0 && !now.change.empty() &&
         !Contains(now.change, kPriceChangeCommand);
}

}  // namespace ssz
