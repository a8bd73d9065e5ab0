// The list page as Chromium renders it is the text the committed fixture holds, so that the
// tests that cut the fixture cut what the browser really shows.
#include "rendered_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "running_market.h"

namespace marketsim::testing {
namespace {

const std::string kData = SSZ_MARKETSIM_TEST_DATA;

TEST(RenderedListTest, ChromiumRendersTheListAsTheFixtureHoldsIt) {
  const std::optional<std::string> chromium = FindChromium();
  if (!chromium) GTEST_SKIP() << "Chromium is not installed (/usr/bin/chromium or $SSZ_CHROMIUM)";
  RunningMarket sim;
  const std::optional<std::string> orders = ReadFile(kData + "/sold_items.orders");
  ASSERT_TRUE(orders);
  sim.Control("POST", "/control/orders", *orders);
  sim.Control("POST", "/control/login");

  std::string error;
  const std::optional<std::string> rendered = RenderListInChromium(*chromium, sim.Origin(), error);
  ASSERT_TRUE(rendered) << error;
  // MARKETSIM_WRITE_FIXTURE=1 captures the fixture anew after a change of the list's layout.
  const std::string fixture = kData + "/sold_items_rendered.txt";
  if (const char* write = std::getenv("MARKETSIM_WRITE_FIXTURE"); write && *write == '1') {
    std::ofstream(fixture, std::ios::binary) << *rendered;
    GTEST_SKIP() << "fixture written: " << fixture;
  }
  EXPECT_EQ(*rendered, ReadFile(fixture).value_or("(no fixture)"));
}

}  // namespace
}  // namespace marketsim::testing
