// Nothing lost, nothing done twice: phone commands across restarts, buyer messages that
// arrive while the relay types, texts for the phone while the relay conversation is gone,
// and replies that do not reach their buyer.
#include <gmock/gmock.h>

#include <algorithm>

#include "relay/command_journal.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DeliveryScenario : public RelayScenario {
 public:
  // What the cases of the tables below arrange.
  using RelayScenario::editors;
  using RelayScenario::PhoneAnswersTo;
  using RelayScenario::time;
  using RelayScenario::world;
  WindowHandle relay = 0;

 protected:
  DeliveryScenario() { relay = world.OpenRelayConversation(); }

  // How many times the setup.ini key was written with `value`.
  size_t Writes(const std::string& key, const std::string& value) const {
    return std::count(settings.log.begin(), settings.log.end(), "W " + key + "=" + value);
  }
  size_t Count(const std::vector<Text>& texts, const Text& text) const {
    return std::count(texts.begin(), texts.end(), text);
  }
  // Starts forwarding at the scenario's current time and stops it `seconds` later.
  void ForwardFor(int seconds) {
    time.After(static_cast<uint64_t>(seconds) * 1000, [this] { host.running = false; });
    host.running = true;
    startsend(seams);
  }
};

// --- A phone command is carried out once, whatever a later run's first read shows. ---

struct RestartCase {
  const char* name;
  // Makes this run's test message not yet visible at the first read of the relay
  // conversation, and lets it show later.
  void (*hideTestMessage)(DeliveryScenario&);
};

class RestartTest : public DeliveryScenario, public ::testing::WithParamInterface<RestartCase> {
 public:
  void HideLate() { world.SetHistoryDelay(ChatWorld::kRelayAccount, 20000); }
  void HideHung() {
    world.SetInputHung(relay, true);
    time.After(20000, [this] { world.SetInputHung(relay, false); });
  }
};

TEST_P(RestartTest, CommandsOfAnEarlierRunAreNotCarriedOutAgain) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"能便宜吗"); });
  On(12, 0, 30, [this] {
    world.PhoneAnswers(u"1001 可以");
    world.PhoneAnswers(u"改价 1001 -10");
    world.PhoneAnswers(u"关机关机");
  });
  ForwardUntil(12, 1, 0);
  ASSERT_EQ(Writes("tbchage", "改价 1001 -10"), 1u);
  ASSERT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"可以"));

  // Started again two minutes later, well within the 15 minutes a read looks back.
  time.WaitMs(120000);
  GetParam().hideTestMessage(*this);
  ForwardFor(60);

  EXPECT_EQ(Writes("tbchage", "改价 1001 -10"), 1u);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"可以"));
  EXPECT_EQ(Count(host.programs, u"cmd.exe /c Shutdown.exe -s -t 60"), 1u);
}

TEST_P(RestartTest, ACommandWrittenWhileStoppedIsCarriedOutOnce) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"能便宜吗"); });
  ForwardUntil(12, 1, 0);
  time.WaitMs(60000);
  world.PhoneAnswers(u"改价 1001 -10");  // while forwarding was stopped
  time.WaitMs(60000);
  GetParam().hideTestMessage(*this);
  ForwardFor(60);
  GetParam().hideTestMessage(*this);
  ForwardFor(60);
  EXPECT_EQ(Writes("tbchage", "改价 1001 -10"), 1u);
}

INSTANTIATE_TEST_SUITE_P(TestMessageNotYetShown, RestartTest,
                         ::testing::Values(RestartCase{"HistoryShowsItLate",
                                                       [](DeliveryScenario& s) {
                                                         static_cast<RestartTest&>(s).HideLate();
                                                       }},
                                           RestartCase{"InputBoxHungAtTheStart",
                                                       [](DeliveryScenario& s) {
                                                         static_cast<RestartTest&>(s).HideHung();
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryScenario, TheJournalBesideSetupIniKeepsOnlyRecentCommands) {
  On(12, 0, 30, [this] { world.PhoneAnswers(u"改价 1001 -10"); });
  ForwardUntil(12, 1, 0);
  const Text journal = programFiles.files[Text(kCommandJournalFile)];
  ASSERT_FALSE(journal.empty());
  // Twenty minutes on, the command can no longer come back in a read: the next start drops it.
  time.WaitMs(20 * 60000);
  CommandJournal later(programFiles, time.Now());
  EXPECT_EQ(later.size(), 0u);
  EXPECT_EQ(programFiles.files[Text(kCommandJournalFile)], u"");
  // A damaged file is passed over line by line.
  programFiles.files[Text(kCommandJournalFile)] = u"x\r\n" + journal + u"12 zz\r\n";
  CommandJournal damaged(programFiles, When(12, 1, 0));
  EXPECT_EQ(damaged.size(), 1u);
}

// --- Every buyer message that reaches the history while forwarding runs reaches the phone
// once, also when it lands between the relay's read and its Enter in that conversation. ---

struct InterleaveCase {
  const char* name;
  void (*arrange)(DeliveryScenario&);
  const char16_t* typedText;  // the text in buyer_a's input box when the buyer writes again
};

class InterleaveTest : public DeliveryScenario,
                       public ::testing::WithParamInterface<InterleaveCase> {};

TEST_P(InterleaveTest, ABuyerMessageWrittenWhileTheRelayTypesIsForwarded) {
  GetParam().arrange(*this);
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  bool wrote = false;
  world.OnTyped([this, &wrote](WindowHandle window, const Text& text) {
    if (wrote || window != world.WindowOf(u"buyer_a") || text != GetParam().typedText) return;
    wrote = true;
    world.BuyerWrites(u"buyer_a", u"有红色的吗");
  });
  ForwardUntil(12, 2, 0);

  ASSERT_TRUE(wrote);
  EXPECT_EQ(Count(world.PhoneTexts(), u"[1001]buyer_a:有红色的吗" + Tag()), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BehindTheRelaysOwnText, InterleaveTest,
    ::testing::Values(
        InterleaveCase{"Greeting", [](DeliveryScenario& s) { s.editors().hello1 = u"欢迎光临"; },
                       u"欢迎光临"},
        InterleaveCase{"BookAnswer",
                       [](DeliveryScenario& s) { s.editors().qalist = u"title\r\n在吗----在的亲"; },
                       u"在的亲"},
        InterleaveCase{
            "PhoneReply",
            [](DeliveryScenario& s) { s.PhoneAnswersTo(u"[1001]buyer_a:在吗", u"1001 在的"); },
            u"在的"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryScenario, TheSellersOwnLinesAreNeverForwarded) {
  // The seller's lines name the buyer; they are read now that reads go past them.
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 20, [this] { world.SellerWrites(u"buyer_a", u"buyer_a 您好"); });
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_a", u"有货吗"); });
  ForwardUntil(12, 1, 0);
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:在吗" + Tag(), u"[1001]buyer_a:有货吗" + Tag()));
}

TEST_F(DeliveryScenario, MidnightDoesNotMakeHandledMessagesNewAgain) {
  // After midnight the history puts yesterday's date before the time of these lines.
  time.WaitMs((11 * 3600 + 59 * 60 + 20) * 1000);  // 23:59:20
  On(23, 59, 40, [this] { world.BuyerWrites(u"buyer_a", u"晚上好"); });
  On(23, 59, 50, [this] { world.PhoneAnswers(u"1001 在的"); });
  time.At(LocalTime{2024, 5, 21, 0, 1, 0}, [this] { host.running = false; });
  host.running = true;
  startsend(seams);
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"[1001]buyer_a:晚上好" + Tag()));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"在的"));
}

// --- Texts for the phone wait, in order, while the relay conversation cannot take them. ---

struct RelayGoneCase {
  const char* name;
  void (*lose)(DeliveryScenario&);
  void (*restore)(DeliveryScenario&);
};

class RelayGoneTest : public DeliveryScenario,
                      public ::testing::WithParamInterface<RelayGoneCase> {};

TEST_P(RelayGoneTest, TextsForThePhoneWaitUntilTheRelayTakesThem) {
  On(12, 1, 0, [this] { GetParam().lose(*this); });
  On(12, 1, 10, [this] { world.BuyerWrites(u"buyer_a", u"第一"); });
  On(12, 1, 20, [this] { world.BuyerWrites(u"buyer_b", u"第二"); });
  On(12, 1, 30, [this] {
    settings.values[u"tborder"] = u"发送";
    settings.values[u"tbmsg"] = u"订单1001";
  });
  On(12, 2, 0, [this] {
    // Nothing was lost, and the mailbox still holds its text.
    EXPECT_THAT(PhoneTextsAfterTest(), IsEmpty());
    EXPECT_EQ(settings.values[u"tbmsg"], u"订单1001");
  });
  On(12, 3, 0, [this] { GetParam().restore(*this); });
  ForwardUntil(12, 4, 0);

  // The forwards that waited together go out as one text, one a line.
  EXPECT_THAT(
      PhoneTextsAfterTest(),
      ElementsAre(u"[1001]buyer_a:第一\r\n[1002]buyer_b:第二" + Tag(), u"订单1001" + Tag()));
  EXPECT_EQ(settings.values[u"tbmsg"], u"");
  EXPECT_EQ(settings.values[u"tborder"], u"");
}

INSTANTIATE_TEST_SUITE_P(
    RelayConversation, RelayGoneTest,
    ::testing::Values(
        RelayGoneCase{"ClosedAndOpenedAgain", [](DeliveryScenario& s) { s.world.Close(s.relay); },
                      [](DeliveryScenario& s) { s.relay = s.world.OpenRelayConversation(); }},
        RelayGoneCase{"InputBoxHung",
                      [](DeliveryScenario& s) { s.world.SetInputHung(s.relay, true); },
                      [](DeliveryScenario& s) { s.world.SetInputHung(s.relay, false); }},
        RelayGoneCase{"InputBoxGone",
                      [](DeliveryScenario& s) { s.world.SetInputBoxes(s.relay, 0); },
                      [](DeliveryScenario& s) { s.world.SetInputBoxes(s.relay, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A reply that does not reach its buyer is told to the phone, once. ---

struct ReplyCase {
  const char* name;
  void (*spoil)(DeliveryScenario&, WindowHandle buyer);  // at 12:00:50, before the reply
  bool reported;
};

class ReplyCheckTest : public DeliveryScenario, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyCheckTest, ThePhoneIsToldOnceWhichReplyDidNotArrive) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 50, [this] { GetParam().spoil(*this, world.WindowOf(u"buyer_a")); });
  On(12, 1, 0, [this] {
    world.PhoneAnswers(u"1001 在的，请问要什么");
    world.PhoneAnswers(u"马上发货");  // to the buyer served last: the same conversation
  });
  ForwardUntil(12, 3, 0);

  const std::vector<Text> told = {u"回复未送达[1001]：在的，请问要什么" + Tag(),
                                  u"回复未送达[1001]：马上发货" + Tag()};
  for (const Text& text : told)
    EXPECT_EQ(Count(world.PhoneTexts(), text), GetParam().reported ? 1u : 0u) << ToUtf8(text);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCheckTest,
    ::testing::Values(
        ReplyCase{"Typed", [](DeliveryScenario&, WindowHandle) {}, false},
        ReplyCase{
            "ShownLate",
            [](DeliveryScenario& s, WindowHandle) { s.world.SetHistoryDelay(u"buyer_a", 4000); },
            false},
        ReplyCase{"WindowClosed", [](DeliveryScenario& s, WindowHandle w) { s.world.Close(w); },
                  true},
        ReplyCase{"InputBoxHung",
                  [](DeliveryScenario& s, WindowHandle w) { s.world.SetInputHung(w, true); }, true},
        ReplyCase{"InputBoxGone",
                  [](DeliveryScenario& s, WindowHandle w) { s.world.SetInputBoxes(w, 0); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryScenario, AnEqualEarlierLineDoesNotStandInForAReply) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 20, [this] { world.SellerWrites(u"buyer_a", u"好的"); });  // by hand, earlier
  On(12, 0, 50, [this] { world.PhoneAnswers(u"1001 好的"); });
  On(12, 1, 20, [this] { world.PhoneAnswers(u"1001 好的"); });  // the same reply again...
  On(12, 1, 10, [this] { world.SetInputHung(world.WindowOf(u"buyer_a"), true); });  // ...lost
  ForwardUntil(12, 3, 0);
  EXPECT_EQ(Count(world.PhoneTexts(), u"回复未送达[1001]：好的" + Tag()), 1u);
}

TEST_F(DeliveryScenario, ABarInsideAMessageKeepsTheMessageWhole) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"尺码 S|M|L 哪个合适"); });
  PhoneAnswersTo(u"[1001]buyer_a:", u"1001 选 M|L 都行");
  ForwardUntil(12, 3, 0);
  EXPECT_THAT(PhoneTextsAfterTest(), ElementsAre(u"[1001]buyer_a:尺码 S|M|L 哪个合适" + Tag()));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"选 M|L 都行"));  // and shown there
}

}  // namespace
}  // namespace ssz
