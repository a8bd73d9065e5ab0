/*
 * Checks two things. RouteTag writes ->A account+nick ->B account+nick from the config untrimmed,
 * using 0+0 for an empty account whatever its nick. ForwardText builds [number]buyer:message
 * followed by that tag.
 */
#include "relay/route_tag.h"

#include <gtest/gtest.h>

#include "relay/forward_text.h"

namespace ssz {
namespace {

TEST(RouteTag, NamesTheAccountsAsTheEditorsStand) {
  const struct {
    const char16_t *qq, *qqNick, *fx, *fxNick, *tag;
  } cases[] = {
      {u"12345", u"shop", u"", u"", u"->A12345+shop->B0+0"},
      {u"12345", u"", u"20001", u"me", u"->A12345+->B20001+me"},
      {u"", u"ignored", u"20001", u"me", u"->A0+0->B20001+me"},
      {u" 1 ", u" n ", u"", u"x", u"->A 1 + n ->B0+0"},  // no trimming
  };
  for (const auto& c : cases) {
    RelayConfig config;
    config.qq = c.qq, config.qqNick = c.qqNick, config.fx = c.fx, config.fxNick = c.fxNick;
    EXPECT_EQ(RouteTag(config), c.tag);
  }
}

TEST(ForwardText, OnlyTheRouteTagRoutes) {
  EXPECT_EQ(ForwardText(u"1001", u"buyer_a", u"hello", u"->A1+n->B0+0"),
            u"[1001]buyer_a:hello->A1+n->B0+0");
  // A blank message is sent as 表情, and -> inside a message becomes → so that only the appended tag
  // can route.
  EXPECT_EQ(ForwardText(u"一", u"b>x", u" ", u"->A1+n->B0+0"), u"[一]b>x:表情->A1+n->B0+0");
  EXPECT_EQ(ForwardText(u"1001", u"b", u"a-->B9+z-", u"->A1+n->B0+0"),
            u"[1001]b:a-→B9+z-->A1+n->B0+0");
}

}  // namespace
}  // namespace ssz
