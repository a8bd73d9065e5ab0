/*
 * Builds the phone's notice that one of its replies never reached the buyer: the fixed prefix, the
 * conversation number when known, then the reply.
 */
#include "relay/reply_report.h"

#include "relay/route_tag.h"

namespace ssz {

Text UndeliveredReplyText(TextView windowId, TextView reply) {
  Text text(kReplyNotDelivered);
  if (!windowId.empty()) {
    text += u"[";
    text += windowId;
    text += u"]";
  }
  text += u"：";
  text += WithoutRouteMarkers(reply);
  return text;
}

}  // namespace ssz
