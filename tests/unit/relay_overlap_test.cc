// Texts that do not queue behind each other: the boxes of different conversations are typed
// into side by side, each with its own text, 800 ms and verified Enter; forwards that wait
// for the relay conversation's box go out together, one a line.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>

#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;

Text Numbered(const char* stem, int i) { return FromUtf8(stem + std::to_string(i)); }

class OverlapScenario : public RelayScenario {
 protected:
  // The chat client handles posted Enters `ms` late (its window thread busy for a moment).
  void LateEnters(uint32_t ms) {
    world.SetEnterDelay(ms, [this](uint32_t delay, std::function<void()> action) {
      time.After(delay, std::move(action));
    });
  }
  // Runs the typing begun until it is over.
  void TypeAll() {
    while (const auto step = chat.RunTyping()) time.WaitMs(std::max<uint32_t>(*step, 1));
  }
  // When each of the seller's lines in the conversation with `partner` was written.
  std::vector<LocalTime> SellerTimes(TextView partner) const {
    std::vector<LocalTime> times;
    for (const ChatMessage& m : world.Messages(partner))
      if (m.nick == world.seller()) times.push_back(m.time);
    return times;
  }
};

class SideBySideTest : public OverlapScenario, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SideBySideTest, TextsForDifferentConversationsAreTypedSideBySideOneAtATimePerBox) {
  LateEnters(GetParam());
  // What one text costs alone, in this chat client.
  const WindowHandle alone = world.OpenConversation(u"buyer_x");
  const int64_t start = time.ElapsedMs();
  ASSERT_TRUE(chat.SendText(alone, u"x"));
  const int64_t oneText = time.ElapsedMs() - start;

  std::map<Text, WindowHandle> windows;
  for (const char16_t* partner : {u"buyer_a", u"buyer_b", u"buyer_c"})
    windows[partner] = world.OpenConversation(partner);
  // A text is set into a box only once the box's earlier text went out: never two at once.
  std::map<WindowHandle, size_t> setCount;
  world.OnTyped([&](WindowHandle w, const Text& text) {
    const Text partner = *world.PartnerOf(w);
    EXPECT_EQ(world.SellerTexts(partner).size(), setCount[w]++)
        << ToUtf8(text) << " was set while an earlier text waited in the box";
  });
  std::map<Text, bool> done;
  const int64_t begun = time.ElapsedMs();
  for (const auto& [text, partner] : std::vector<std::pair<Text, Text>>{
           {u"a1", u"buyer_a"}, {u"b1", u"buyer_b"}, {u"c1", u"buyer_c"}, {u"a2", u"buyer_a"}})
    chat.StartText(windows[partner], text, [&done, text](bool sent) { done[text] = sent; });
  TypeAll();

  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"a1", u"a2"));
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), ElementsAre(u"b1"));
  EXPECT_THAT(world.SellerTexts(u"buyer_c"), ElementsAre(u"c1"));
  EXPECT_EQ(done,
            (std::map<Text, bool>{{u"a1", true}, {u"a2", true}, {u"b1", true}, {u"c1", true}}));
  // buyer_a's two texts one after the other, the others beside them: two texts' time, not four.
  EXPECT_EQ(time.ElapsedMs() - begun, 2 * oneText);
}

INSTANTIATE_TEST_SUITE_P(Typing, SideBySideTest, ::testing::Values(0u, 1500u),
                         [](const auto& info) {
                           return info.param ? std::string("LateEnter") : std::string("AtOnce");
                         });

// Twelve buyers come at one moment: their greetings and forwards no longer wait for each
// other (typed one after the other, 24 texts of 0.9 s each, the last would go out 21 s late).
TEST_F(OverlapScenario, BuyersWhoComeAtOneMomentAreGreetedAndForwardedWithinSeconds) {
  world.OpenRelayConversation();
  editors().hello1 = u"欢迎光临";
  constexpr int kBuyers = 12;
  On(12, 0, 10, [this] {
    for (int i = 1; i <= kBuyers; ++i) world.BuyerWrites(Numbered("buyer_", i), Numbered("m", i));
  });
  ForwardUntil(12, 1, 0);

  const LocalTime seenBy = When(12, 0, 15);  // the pass that finds them comes within 3 s
  const std::vector<Text> forwards = PhoneForwards();
  for (int i = 1; i <= kBuyers; ++i) {
    const Text buyer = Numbered("buyer_", i);
    SCOPED_TRACE(ToUtf8(buyer));
    EXPECT_THAT(world.SellerTexts(buyer), ElementsAre(u"欢迎光临"));
    for (const LocalTime& at : SellerTimes(buyer)) EXPECT_LE(LocalMs(at), LocalMs(seenBy));
    const Text forward =
        u"[" + FromUtf8(std::to_string(1000 + i)) + u"]" + buyer + u":" + Numbered("m", i) + Tag();
    EXPECT_EQ(std::count(forwards.begin(), forwards.end(), forward), 1);
  }
  for (const LocalTime& at : SellerTimes(ChatWorld::kRelayAccount))
    EXPECT_LE(LocalMs(at), LocalMs(seenBy));
}

// Five buyers write at one moment: the first forward finds the phone's box free and goes out
// alone; the four that wait for it go out as one text, one forward a line, each with its own
// head under one RouteTag. The phone replies by number and asks for the status as before.
TEST_F(OverlapScenario, ForwardsThatWaitForThePhonesBoxGoOutAsOneText) {
  world.OpenRelayConversation();
  On(12, 0, 10, [this] {
    for (int i = 1; i <= 5; ++i) world.BuyerWrites(Numbered("buyer_", i), Numbered("m", i));
  });
  PhoneAnswersTo(u"[1003]buyer_3:m3", u"1003 好的");
  On(12, 0, 40, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 1, 0);

  const std::vector<Text> texts = PhoneTextsAfterTest();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"[1001]buyer_1:m1" + Tag());
  EXPECT_EQ(
      texts[1],
      u"[1002]buyer_2:m2\r\n[1003]buyer_3:m3\r\n[1004]buyer_4:m4\r\n[1005]buyer_5:m5" + Tag());
  EXPECT_THAT(world.SellerTexts(u"buyer_3"), ElementsAre(u"好的"));
  for (int i = 1; i <= 5; ++i) {
    if (i != 3) {
      EXPECT_TRUE(world.SellerTexts(Numbered("buyer_", i)).empty()) << i;
    }
  }
  EXPECT_TRUE(Contains(texts.back(), u"转发消息5条")) << ToUtf8(texts.back());
}

// A joined text that the relay conversation's history never shows (the client emptied the
// box without sending it) is typed again once, whole: each forward reaches the phone once.
TEST_F(OverlapScenario, AJoinedTextMissingInTheHistoryIsTypedAgainOnce) {
  const WindowHandle relay = world.OpenRelayConversation();
  int eaten = 0;
  world.OnTyped([&](WindowHandle w, const Text& text) {
    if (w != relay || eaten > 0 || text.find(u"\r\n") == Text::npos) return;
    ++eaten;
    world.SetInput(relay, u"");  // gone from the box, and never sent
  });
  On(12, 0, 10, [this] {
    for (int i = 1; i <= 3; ++i) world.BuyerWrites(Numbered("buyer_", i), Numbered("m", i));
  });
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_1", u"later"); });
  ForwardUntil(12, 2, 0);

  EXPECT_EQ(eaten, 1);
  EXPECT_THAT(PhoneForwards(),
              ElementsAre(u"[1001]buyer_1:m1" + Tag(), u"[1001]buyer_1:later" + Tag(),
                          u"[1002]buyer_2:m2" + Tag(), u"[1003]buyer_3:m3" + Tag()));
}

}  // namespace
}  // namespace ssz
