// The chat world behaves as the relay relies on the chat client to behave.
#include "chatworld/chat_world.h"

#include <gmock/gmock.h>

#include "chatworld/phone_route.h"
#include "chatworld/virtual_time.h"
#include "chatworld/world_chat_client.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ChatWorldTest : public ::testing::Test {
 protected:
  // Starts the virtual clock at 10:25:40, which the timestamps expected below are built on.
  VirtualTime time{LocalTime{2024, 5, 20, 10, 25, 40}};
  ChatWorld world{time};
  WorldChatClient chat{world, time, time};
};

TEST_F(ChatWorldTest, HistoryIsInTheClientsLineLayoutAndScansIntoATail) {
  const WindowHandle a = world.OpenConversation(u"buyer_a");
  world.BuyerWrites(u"buyer_a", u"old");
  // Advances a minute, so the next message is stamped 10:26:40.
  time.WaitMs(60000);
  world.SellerWrites(u"buyer_a", u"welcome");
  time.WaitMs(60000);
  world.BuyerWrites(u"buyer_a", u"hello\r\nis this in stock?");
  EXPECT_EQ(*world.HistoryText(a),
            u"buyer_a (10:25:40):\r\nold\r\nseller_b (10:26:40):\r\nwelcome\r\n"
            u"buyer_a (10:27:40):\r\nhello\r\nis this in stock?\r\n");
  // The lead (the seller's line's message) comes first; the message's lines are joined.
  EXPECT_EQ(chat.ReadTranscript(a, u"seller_b"), u"welcome|buyer_a(102740):hellois this in stock?");
}

TEST_F(ChatWorldTest, MessagesOfEarlierDaysCarryTheirDate) {
  const WindowHandle a = world.OpenConversation(u"buyer_a");
  world.BuyerWrites(u"buyer_a", u"yesterday");
  // A full day later, the history shows the old line with its date. The transcript then has
  // neither a lead nor any lines, leaving the bare "|".
  time.WaitMs(24u * 3600 * 1000);
  EXPECT_EQ(*world.HistoryText(a), u"buyer_a (2024-05-20 10:25:40):\r\nyesterday\r\n");
  EXPECT_EQ(chat.ReadTranscript(a, u"seller_b"), u"|");
}

TEST_F(ChatWorldTest, SendTextTypesIntoEveryInputBoxAndTakesItsTime) {
  const WindowHandle a = world.OpenConversation(u"buyer_a");
  world.SetInputBoxes(a, 2);
  chat.SendText(a, u"hi");
  // Typing into two boxes took 1800 ms of virtual time in all.
  EXPECT_EQ(time.ElapsedMs(), 1800);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"hi", u"hi"));
  world.SetInputBoxes(a, 0);
  chat.SendText(a, u"lost");
  world.Close(a);
  chat.SendText(a, u"gone");
  // With no input box, and then with the window closed, sending costs no time and delivers
  // nothing.
  EXPECT_EQ(time.ElapsedMs(), 1800);
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"hi", u"hi"));
}

TEST_F(ChatWorldTest, LinesCanShowLateAndInputBoxesCanHang) {
  const WindowHandle a = world.OpenConversation(u"buyer_a");
  // The buyer's next line shows 2000 ms late, at 10:25:42, although it is stamped 10:25:40.
  world.SetHistoryDelay(u"buyer_a", 2000);
  world.BuyerWrites(u"buyer_a", u"late");
  time.WaitMs(1000);
  world.SetHistoryDelay(u"buyer_a", 0);
  // Written at 10:25:41 with no delay, it still waits until the late line before it has shown.
  world.BuyerWrites(u"buyer_a", u"held back");  // shown only after the line before it
  EXPECT_EQ(*world.HistoryText(a), u"");
  time.WaitMs(1000);
  // The seller name matches no writer, so the lead is empty and both buyer lines follow, each
  // stamped with its writing time.
  EXPECT_EQ(chat.ReadTranscript(a, u"\uFFFF"), u"|buyer_a(102540):late|buyer_a(102541):held back");

  // What happens between a text's typing and its Enter lands above it.
  world.OnTyped([this](WindowHandle, const Text& text) {
    if (text == u"hi") world.BuyerWrites(u"buyer_a", u"between");
  });
  // The reply "between" was written while "hi" was being typed, so it lands in the history before
  // the seller's "hi".
  EXPECT_TRUE(chat.SendText(a, u"hi"));
  EXPECT_THAT(world.TextsBy(u"buyer_a", u"buyer_a"),
              ElementsAre(u"late", u"held back", u"between"));
  world.SetInputHung(a, true);
  // A hung input box makes SendText fail, and so does a closed window; only "hi" reaches the
  // seller's texts.
  EXPECT_FALSE(chat.SendText(a, u"stuck"));
  world.SetInputHung(a, false);
  world.Close(a);
  EXPECT_FALSE(chat.SendText(a, u"gone"));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"hi"));
}

TEST_F(ChatWorldTest, WindowsAreWalkedInOrderAndHandlesAreNeverReused) {
  const WindowHandle main = world.OpenMainWindow();
  const WindowHandle relay = world.OpenRelayConversation();
  const WindowHandle a = world.OpenConversation(u"buyer_a");
  EXPECT_EQ(chat.FrameTitle(main), u"阿里旺旺 - seller_b");
  EXPECT_EQ(chat.FrameTitle(relay), u"接线专员 - seller_b");
  // NextFrame(0) starts the walk at the first window opened. Each call then yields the window
  // opened after the given one, and 0 ends the walk.
  EXPECT_EQ(chat.NextFrame(0), main);
  EXPECT_EQ(chat.NextFrame(main), relay);
  EXPECT_EQ(chat.NextFrame(a), 0u);
  chat.CloseFrame(a);
  EXPECT_EQ(chat.NextFrame(a), 0u);
  // A closed handle has no title and no next window.
  EXPECT_EQ(chat.FrameTitle(a), u"");
  world.BuyerWrites(u"buyer_a", u"back again");  // an incoming message opens a new window
  const WindowHandle again = world.WindowOf(u"buyer_a");
  EXPECT_NE(again, 0u);
  // The new window gets a fresh handle, never the closed one.
  EXPECT_NE(again, a);
  EXPECT_THAT(world.TextsBy(u"buyer_a", u"buyer_a"), ElementsAre(u"back again"));
  // This window ignores close requests, so CloseFrame leaves it open.
  world.SetClosesOnRequest(again, false);
  chat.CloseFrame(again);
  EXPECT_TRUE(world.IsOpen(again));
}

TEST_F(ChatWorldTest, RelayAccountCarriesRoutedTextsToThePhoneAndAnswersBack) {
  const WindowHandle relay = world.OpenRelayConversation();
  std::vector<Text> heard;
  world.OnPhoneReceives([&](const Text& t) { heard.push_back(t); });
  // A text carrying both markers goes to the QQ number after "->A" and the Fetion number after
  // "->B". The second text goes to Fetion only, and the third has no route and is not passed on.
  chat.SendText(relay, u"a->A12345+shop->B20001+me");
  chat.SendText(relay, u"b->A0+0->B20001+me");
  chat.SendText(relay, u"no route");
  EXPECT_THAT(world.QqInbox(u"12345"), ElementsAre(u"a->A12345+shop->B20001+me"));
  EXPECT_THAT(world.FetionInbox(u"20001"),
              ElementsAre(u"a->A12345+shop->B20001+me", u"b->A0+0->B20001+me"));
  EXPECT_THAT(world.QqInbox(u"0"), IsEmpty());
  // The phone heard only the two routed texts.
  EXPECT_EQ(heard.size(), 2u);
  world.PhoneAnswers(u"1001 yes");
  // The phone's answer appears in the relay conversation under the relay account's name.
  EXPECT_THAT(world.TextsBy(u"接线专员", u"接线专员"), ElementsAre(u"1001 yes"));
}

TEST(PhoneRoute, TheFirstMarkerWins) {
  EXPECT_EQ(ReadPhoneRoute(u"x->A1+n->B2+m")->qq, u"1");
  // Later markers are ignored once the first A marker is found.
  EXPECT_EQ(ReadPhoneRoute(u"x->A9+e->A1+n->B0+0")->qq, u"9");
  // "B0" yields an empty Fetion number rather than "0".
  EXPECT_EQ(ReadPhoneRoute(u"x->A1+n->B0+0")->fetion, u"");
  // Without a B marker there is no route at all.
  EXPECT_EQ(ReadPhoneRoute(u"x->A1+n"), std::nullopt);
}

TEST(VirtualTime, EventsRunInsideWaitsInTimeOrder) {
  VirtualTime time(LocalTime{2024, 12, 31, 23, 59, 59}, 0xFFFFFF00u);
  std::vector<int> order;
  time.After(2000, [&] { order.push_back(2); });
  time.After(1000, [&] {
    order.push_back(1);
    time.After(500, [&] { order.push_back(15); });
  });
  // The event scheduled from inside another, due at 1000 + 500 = 1500 ms, runs within this same
  // 1500 ms wait.
  time.WaitMs(1500);
  EXPECT_THAT(order, ElementsAre(1, 15));
  time.WaitMs(600);
  EXPECT_THAT(order, ElementsAre(1, 15, 2));
  // Adding 2.1 s to 23:59:59 on the last day of the year carries over into the next year, giving
  // 00:00:01.
  EXPECT_EQ(time.Now(), (LocalTime{2025, 1, 1, 0, 0, 1}));
  // The tick count is unsigned, so the expected sum wraps the same way the count does.
  EXPECT_EQ(time.TickCount(), 0xFFFFFF00u + 2100u);  // wrapped around
}

}  // namespace
}  // namespace ssz
