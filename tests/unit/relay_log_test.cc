// What the relay loop's start and end leave in the diagnostic log: why forwarding stopped,
// and never a text of a buyer, of the phone or of the settings.
#include <gmock/gmock.h>

#include "../support/memory_log.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using testing::InstalledLog;
using testing::RecordingLog;

class RelayLogScenario : public RelayScenario {
 protected:
  static std::string Started(bool qq) {
    return std::string("forwarding starts: QQ number ") + (qq ? "set" : "not set") +
           ", Fetion number not set, answer book set, phrase book not set";
  }
  RelayLogScenario() { editors().qalist = u"title\r\n包邮吗----亲，满99包邮\r\n"; }
  // The lines about forwarding's start and stop (the passes' findings have tests of their own).
  std::vector<std::string> ForwardingLines() {
    std::vector<std::string> kept;
    for (const std::string& line : log.lines())
      if (line.starts_with("forwarding ")) kept.push_back(line);
    return kept;
  }
  RecordingLog log;
  InstalledLog installed{log};
};

TEST_F(RelayLogScenario, StoppedByTheSellerAndNoTextOfABuyerThePhoneOrTheSettings) {
  world.OpenRelayConversation();
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_a", u"包邮吗"); });
  On(12, 1, 0, [this] { world.PhoneAnswers(u"1001 在的"); });
  On(12, 2, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 5, 0);
  ASSERT_EQ(world.SellerTexts(u"buyer_a").back(), u"在的");  // the story was told
  EXPECT_THAT(
      ForwardingLines(),
      ElementsAre(Started(true), "forwarding stops after 5 minutes: stopped on the window"));
  for (const std::string& line : log.lines())
    for (const char* text : {"在吗", "包邮", "在的", "状态", "12345", "shop"})
      EXPECT_EQ(line.find(text), std::string::npos) << line;
}

TEST_F(RelayLogScenario, NoRelayConversationAfterTheFirstPass) {
  ForwardUntil(12, 5, 0);
  EXPECT_THAT(ForwardingLines(),
              ElementsAre(Started(true),
                          "forwarding stops after 0 minutes: no relay conversation "
                          "(接线专员) after the first pass"));
}

TEST_F(RelayLogScenario, NeitherNumberSet) {
  world.OpenRelayConversation();
  editors().qq.clear();
  ForwardUntil(12, 5, 0);
  EXPECT_THAT(ForwardingLines(),
              ElementsAre(Started(false),
                          "forwarding stops after 0 minutes: neither a QQ nor a Fetion number"));
}

}  // namespace
}  // namespace ssz
