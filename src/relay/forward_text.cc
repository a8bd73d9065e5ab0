/*
 * Builds the phone's line piece by piece. The buyer's name, message and note go through
 * WithoutRouteMarkers, and routeTag is appended unchanged at the end.
 */
#include "relay/forward_text.h"

#include "relay/relay_texts.h"
#include "relay/route_tag.h"

namespace ssz {

Text ForwardText(TextView windowId, TextView buyerName, TextView message, TextView routeTag,
                 TextView note) {
  if (message.empty() || message == u" ") message = kPictureMessage;
  Text out = u"[";
  out += windowId;
  out += u"]";
  out += WithoutRouteMarkers(buyerName);
  out += u":";
  out += WithoutRouteMarkers(message);
  out += WithoutRouteMarkers(note);
  out += routeTag;
  return out;
}

}  // namespace ssz
