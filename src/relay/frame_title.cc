/*
 * Strips blanks and colons from a chat window's title, then sorts the result by the part before
 * its first dash into a skipped window, the relay conversation or a buyer's.
 */
#include "relay/frame_title.h"

#include "relay/relay_texts.h"

namespace ssz {

Text NormalTitle(TextView title) {
  Text out;
  out.reserve(title.size());
  for (char16_t c : title)
    if (c != u' ' && c != u':') out += c;
  return out;
}

FrameClass ClassifyTitle(TextView title) {
  FrameClass out;
  if (title.empty() || Contains(title, kClientMainTitle)) return out;
  const size_t dash = title.find(u'-');
  const TextView name = title.substr(0, dash);
  if (name == kRelayAccount) {
    out.kind = FrameKind::kRelay;
    if (dash != TextView::npos) {
      const TextView rest = title.substr(dash + 1);
      out.sellerAccount = Text(rest.substr(0, rest.find(u'-')));
    }
    return out;
  }
  // A title with no dash whose whole text is not the relay account stays kSkip.
  if (dash == TextView::npos) return out;
  out.kind = FrameKind::kCustomer;
  out.buyerName = Text(name);
  return out;
}

}  // namespace ssz
