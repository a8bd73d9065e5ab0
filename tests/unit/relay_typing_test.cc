// Typing into a chat client that is busy for a moment, and into a box where the seller has
// begun a text: nothing overwritten, lost or sent twice, and the seller's draft kept.
#include <gmock/gmock.h>

#include <algorithm>

#include "../support/recording_diagnostics.h"
#include "chatclient/input_typing.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr char16_t kDraft[] = u"亲，这款明天";

class TypingScenario : public RelayScenario {
 public:
  // What the cases of the tables below arrange.
  using RelayScenario::editors;
  using RelayScenario::PhoneAnswersTo;

 protected:
  // The chat client handles posted Enters `ms` late: its window thread is busy between a
  // text and its Enter, so a text set meanwhile is taken before that Enter.
  void LateEnters(uint32_t ms) {
    world.SetEnterDelay(ms, [this](uint32_t delay, std::function<void()> action) {
      time.After(delay, std::move(action));
    });
  }
  static size_t Count(const std::vector<Text>& texts, const Text& text) {
    return std::count(texts.begin(), texts.end(), text);
  }
  static bool AnyHolds(const std::vector<Text>& texts, TextView part) {
    return std::any_of(texts.begin(), texts.end(),
                       [part](const Text& t) { return ssz::Contains(t, part); });
  }
};

// --- At the seam: one text after the other into one box. ---

TEST_F(TypingScenario, ATextIsNotSetOverOneWhoseEnterStillWaits) {
  const WindowHandle relay = world.OpenRelayConversation();
  LateEnters(1500);
  EXPECT_TRUE(chat.SendText(relay, u"first->A12345+shop->B0+0"));
  EXPECT_TRUE(chat.SendText(relay, u"second->A12345+shop->B0+0"));
  EXPECT_THAT(world.SellerTexts(ChatWorld::kRelayAccount),
              ElementsAre(u"first->A12345+shop->B0+0", u"second->A12345+shop->B0+0"));
  // The client that answers at once costs what it did: 800 ms, Enter, 100 ms.
  LateEnters(0);
  const int64_t before = time.ElapsedMs();
  EXPECT_TRUE(chat.SendText(relay, u"third"));
  EXPECT_EQ(time.ElapsedMs() - before, 900);
}

TEST_F(TypingScenario, ABoxThatKeepsItsTextGetsItOnceMoreThenItIsTakenBackOut) {
  testing::RecordingDiagnostics log;
  // A frame that is no conversation: its box takes texts, its Enter sends nothing.
  const WindowHandle frame = world.OpenWindow(u"notice - seller_b");
  world.SellerDrafts(frame, kDraft);
  int typed = 0;
  world.OnTyped([&typed](WindowHandle, const Text& text) { typed += text == u"hello"; });
  EXPECT_FALSE(chat.SendText(frame, u"hello"));
  EXPECT_EQ(typed, 2) << "typed again once, never twice";
  EXPECT_EQ(world.InputText(frame), Text(kDraft)) << "the draft is back, the text taken out";
  EXPECT_THAT(log.lines, Contains(StartsWith("input:full: input box still held a text of 5 "
                                             "characters 5000 ms after its Enter")));
  EXPECT_THAT(log.lines, Contains(StartsWith("input:stuck: ")));
  for (const std::string& line : log.lines) EXPECT_THAT(line, Not(HasSubstr("hello")));
}

// --- The relay loop against a chat client that is busy between a text and its Enter. ---

TEST_F(TypingScenario, TwoBuyersWritingFourMessagesEachReachThePhoneOnceEach) {
  world.OpenRelayConversation();
  LateEnters(1500);
  editors().hello1 = u"欢迎光临";
  for (int i = 0; i < 4; ++i) {
    On(12, 0, 10 + i, [this, i] {
      world.BuyerWrites(u"buyer_a", u"a" + FromUtf8(std::to_string(i)));
      world.BuyerWrites(u"buyer_b", u"b" + FromUtf8(std::to_string(i)));
    });
  }
  PhoneAnswersTo(u"[1001]buyer_a:a3", u"1001 在的", 1);
  ForwardUntil(12, 2, 0);

  for (int i = 0; i < 4; ++i) {
    const Text n = FromUtf8(std::to_string(i));
    EXPECT_EQ(Count(PhoneForwards(), u"[1001]buyer_a:a" + n + Tag()), 1u) << i;
    EXPECT_EQ(Count(PhoneForwards(), u"[1002]buyer_b:b" + n + Tag()), 1u) << i;
  }
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"欢迎光临", u"在的"));
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), ElementsAre(u"欢迎光临"));
}

// --- A text for the phone that the relay conversation's history skips is typed again. ---

struct MissingCase {
  const char* name;
  bool eaten;  // the chat client empties the box without sending the text
  uint32_t historyDelayMs;
  size_t expected;  // times the first forward reaches the phone
};

class MissingForwardTest : public TypingScenario,
                           public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingForwardTest, AForwardMissingInTheHistoryIsTypedAgainOnce) {
  const WindowHandle relay = world.OpenRelayConversation();
  world.SetHistoryDelay(ChatWorld::kRelayAccount, GetParam().historyDelayMs);
  bool eaten = false;
  world.OnTyped([&](WindowHandle w, const Text& text) {
    if (!GetParam().eaten || eaten || w != relay || text.rfind(u"[1001]buyer_a:first", 0) != 0)
      return;
    eaten = true;
    world.SetInput(relay, u"");  // gone from the box, and never sent
  });
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"first"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_a", u"second"); });
  ForwardUntil(12, 2, 0);
  EXPECT_EQ(Count(PhoneForwards(), u"[1001]buyer_a:first" + Tag()), GetParam().expected);
  EXPECT_EQ(Count(PhoneForwards(), u"[1001]buyer_a:second" + Tag()), 1u);
}

INSTANTIATE_TEST_SUITE_P(RelayConversation, MissingForwardTest,
                         ::testing::Values(MissingCase{"EatenByTheClient", true, 0, 1},
                                           MissingCase{"ShownLate", false, 20000, 1},
                                           MissingCase{"EatenAndShownLate", true, 8000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Every kind of text typed into a buyer's conversation leaves the seller's draft. ---

struct DraftCase {
  const char* name;
  void (*arrange)(TypingScenario&);
  const char16_t* typed;  // what the relay types into buyer_a's conversation
};

class DraftTest : public TypingScenario,
                  public ::testing::WithParamInterface<std::tuple<DraftCase, uint32_t>> {};

TEST_P(DraftTest, TheRelaysTextGoesOutAloneAndTheDraftComesBackWithTheCaretAtItsEnd) {
  const auto& [c, lateMs] = GetParam();
  world.OpenRelayConversation();
  c.arrange(*this);
  LateEnters(lateMs);
  On(12, 0, 10, [this] {
    world.BuyerWrites(u"buyer_a", u"在吗");
    world.SellerDrafts(world.WindowOf(u"buyer_a"), kDraft);
  });
  ForwardUntil(12, 12, 0);

  const WindowHandle a = world.WindowOf(u"buyer_a");
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(Text(c.typed)));
  EXPECT_EQ(world.InputText(a), Text(kDraft));
  EXPECT_EQ(world.CaretOf(a), Text(kDraft).size());
  EXPECT_FALSE(AnyHolds(world.PhoneTexts(), kDraft));
}

INSTANTIATE_TEST_SUITE_P(
    EveryText, DraftTest,
    ::testing::Combine(
        ::testing::Values(
            DraftCase{"Greeting", [](TypingScenario& s) { s.editors().hello1 = u"欢迎光临"; },
                      u"欢迎光临"},
            DraftCase{"BookAnswer",
                      [](TypingScenario& s) { s.editors().qalist = u"title\r\n在吗----在的亲"; },
                      u"在的亲"},
            DraftCase{
                "PhoneReply",
                [](TypingScenario& s) { s.PhoneAnswersTo(u"[1001]buyer_a:在吗", u"1001 在的"); },
                u"在的"},
            DraftCase{"Phrase",
                      [](TypingScenario& s) {
                        s.editors().s2long = u"title\r\nhi----您好，有什么可以帮您？";
                        s.PhoneAnswersTo(u"[1001]buyer_a:在吗", u"hi");
                      },
                      u"您好，有什么可以帮您？"},
            DraftCase{"TimeoutReply",
                      [](TypingScenario& s) {
                        s.editors().outtime = u"稍等";
                        s.editors().timeoutOption = 0;
                      },
                      u"稍等"}),
        ::testing::Values(0u, 1500u)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "LateEnter" : "");
    });

}  // namespace
}  // namespace ssz
