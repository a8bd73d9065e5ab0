/*
 * Builds the route suffix from the configured QQ and Fetion numbers and nicknames.
 */
#include "relay/route_tag.h"

namespace ssz {

namespace {
Text Segment(TextView marker, const Text& number, const Text& nick) {
  Text out(marker);
  // An empty number drops the nickname as well.
  if (number.empty()) return out + u"0+0";
  return out + number + u"+" + nick;
}
}  // namespace

Text RouteTag(const RelayConfig& config) {
  return Segment(u"->A", config.qq, config.qqNick) + Segment(u"->B", config.fx, config.fxNick);
}

}  // namespace ssz
