/*
 * Rewrites markers with ReplaceAll: "->" first, then "|" in the result.
 */
#include "base/relay_markers.h"

namespace ssz {

Text WithoutRouteMarkers(TextView text) { return ReplaceAll(text, u"->", u"→"); }

Text WithoutRelayMarkers(TextView text) {
  return ReplaceAll(WithoutRouteMarkers(text), u"|", u"｜");
}

}  // namespace ssz
