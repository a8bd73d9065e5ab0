// Each message is handled once per run, however busy the conversations are.
#include <gmock/gmock.h>

#include <string>

#include "relay/seen_lines.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;

TEST(SeenLines, RemembersWholeEntriesWhileReadsStillReturnThem) {
  SeenLines seen;
  const LocalTime start{2024, 5, 20, 12, 0, 0};
  seen.Add(u"buyer_a(120000):hi there", start);
  seen.Add(u"buyer_a(120001):ok", start);
  EXPECT_TRUE(seen.Contains(u"buyer_a(120000):hi there"));
  EXPECT_FALSE(seen.Contains(u"buyer_a(120000):hi"));  // the start of a handled message is new
  EXPECT_TRUE(seen.AnyContains(u"there"));

  // Twenty minutes later: the entry that reads kept returning stays, the other is gone.
  for (int minute = 1; minute <= 20; ++minute) {
    const LocalTime now{2024, 5, 20, 12, minute, 30};
    seen.Touch(u"buyer_a(120000):hi there", now);
    seen.Cut(now);
  }
  EXPECT_TRUE(seen.Contains(u"buyer_a(120000):hi there"));
  EXPECT_FALSE(seen.Contains(u"buyer_a(120001):ok"));
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.characters(), Text(u"buyer_a(120000):hi there").size());
}

TEST_F(RelayScenario, BusyConversationsGetEachReplyOnce) {
  // Sixty buyers write long questions; the phone answers them all at once, so the answers
  // stay in the relay conversation's recent lines while the loop keeps reading them.
  world.OpenRelayConversation();
  const int kBuyers = 60;
  auto name = [](int i) {
    const std::string n = "buyer_" + std::to_string(i);
    return Text(n.begin(), n.end());
  };
  for (int i = 0; i < kBuyers; ++i)
    On(12, 0, 10, [this, i, name] { world.BuyerWrites(name(i), Text(100, u'问') + name(i)); });
  On(12, 2, 0, [this] {
    for (int i = 0; i < kBuyers; ++i) {
      const std::string reply = std::to_string(1001 + i) + " ok";
      world.PhoneAnswers(Text(reply.begin(), reply.end()));
    }
  });
  ForwardUntil(12, 12, 0);

  EXPECT_EQ(PhoneForwards().size(), static_cast<size_t>(kBuyers));
  for (int i = 0; i < kBuyers; ++i)
    EXPECT_THAT(world.SellerTexts(name(i)), ElementsAre(u"ok")) << ToUtf8(name(i));
}

}  // namespace
}  // namespace ssz
