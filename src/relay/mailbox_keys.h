// The mailbox's three keys read together, and what the relay loop learns from a change of
// them between its passes.
#pragma once

#include "base/text.h"
#include "settings/settings_file.h"

namespace ssz {

struct MailboxKeys {
  Text order, message, change;  // tborder, tbmsg, tbchage
  friend bool operator==(const MailboxKeys&, const MailboxKeys&) = default;
};

MailboxKeys ReadMailboxKeys(SettingsFile& settings);

// Whether the mailbox changed since `before` so that it now holds a text of the assistant's
// for the phone: a text in tbmsg, or a result in tbchage with "发送…" in tborder. The relay's
// own writes (a show-orders request, a PriceRequest) and a "发送" whose text is still to come
// do not count.
bool TextForPhoneWritten(const MailboxKeys& before, const MailboxKeys& now);

}  // namespace ssz
