// The phone as a workplace: a suggested answer from the answer book in the forward, the
// phone's one-key send of it, and a reminder of buyers left waiting.
#include <gmock/gmock.h>

#include <map>

#include "relay/run_status.h"
#include "relay/suggestion.h"
#include "relay/window_table.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every scenario here starts with the relay conversation open and a two-entry answer book, each
// entry written as question----answer and ended by CRLF. Tests that need another book replace
// qalist before the run.
class SuggestionScenario : public RelayScenario {
 protected:
  SuggestionScenario() {
    world.OpenRelayConversation();
    editors().qalist = u"包邮吗----亲，满99包邮\r\n发货----今天下午发货\r\n";
  }
};

// The noted scores fit twice the characters shared over both lengths combined: 包邮吗 against 请问包邮吗
// gives 2×3/(3+5)=0.75, and 发货 against 什么时候发货呢 gives 2×2/(2+7)≈0.44. A score of exactly 0.5 still
// earns a suggestion while 0.44 does not, and the full match of 1 is answered from the book
// instead of forwarded.
TEST_F(SuggestionScenario, AForwardCarriesTheBestEntryWithinTheBoundAndNoneOtherwise) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"请问包邮吗"); });      // 0.75
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"什么时候发货呢"); });  // 0.44
  On(12, 0, 30, [this] { world.BuyerWrites(u"buyer_c", u"包邮吗"); });          // 1: answered
  On(12, 0, 40, [this] { world.BuyerWrites(u"buyer_d", u"什么时候发货"); });    // 0.5 exactly
  ForwardUntil(12, 1, 0);

  // Number 1003 is missing because buyer_c was answered straight from the book, yet the number was
  // still used up.
  EXPECT_THAT(PhoneTextsAfterTest(),
              ElementsAre(u"[1001]buyer_a:请问包邮吗 【建议回复1001#】亲，满99包邮" + Tag(),
                          u"[1002]buyer_b:什么时候发货呢" + Tag(),
                          u"[1004]buyer_d:什么时候发货 【建议回复1004#】今天下午发货" + Tag()));
  EXPECT_THAT(world.SellerTexts(u"buyer_c"), ElementsAre(u"亲，满99包邮"));
  EXPECT_THAT(world.SellerTexts(u"buyer_a"), IsEmpty());  // a suggestion is never typed by itself
}

TEST_F(SuggestionScenario, TheBoundIsASettingAndOffMeansNone) {
  for (const double bound : {0.8, 0.0}) {
    SCOPED_TRACE(bound);
    const Text book = editors().qalist;
    std::optional<Text> found = SuggestedAnswer(book, u"请问包邮吗", bound, SeenLines());
    EXPECT_FALSE(found.has_value());
  }
  EXPECT_EQ(SuggestedAnswer(editors().qalist, u"请问包邮吗", 0.7, SeenLines()), u"亲，满99包邮");
}

TEST(Suggestion, TheHighestScoreWinsAndTheFirstInBookOrderAmongEquals) {
  // Against "包邮吗发货": 包邮 0.571, 包邮吗 0.75, 吗包邮 0.75 (later), 发货 0.571.
  const Text book = u"包邮----A\r\n包邮吗----B\r\n吗包邮----C\r\n发货----D\r\n";
  // B and C tie at 0.75, so B wins only by coming first in the book.
  EXPECT_EQ(SuggestedAnswer(book, u"包邮吗发货", 0.5, SeenLines()), u"B");
  // An entry without an answer is never suggested; a stored line break comes back.
  EXPECT_EQ(
      SuggestedAnswer(u"包邮吗----\r\n包邮----满99\\n包邮\r\n", u"包邮吗发货", 0.5, SeenLines()),
      u"满99\r\n包邮");
}

// The note puts the answer on one line, with CRLF becoming a single space. An answer longer than
// 30 characters is cut to its first 30 plus an ellipsis, and one of exactly 30 stays whole.
TEST(Suggestion, TheNoteShowsALongAnswerCutOnOneLine) {
  EXPECT_EQ(SuggestionNote(u"一", u"好\r\n的"), u" 【建议回复一#】好 的");
  const Text longAnswer(40, u'好');
  EXPECT_EQ(SuggestionNote(u"1001", longAnswer), u" 【建议回复1001#】" + Text(30, u'好') + u"…");
  EXPECT_EQ(SuggestionNote(u"1001", Text(30, u'好')), u" 【建议回复1001#】" + Text(30, u'好'));
}

// A one-key send is a number word followed by an ASCII or full-width hash, with only blanks around
// it, the ideographic space included. A blank between word and hash, text after the hash, a
// missing hash or word, and the words 101, 十 and abc are all refused.
TEST(Suggestion, OneKeySendIsANumberAndAHashWithBlanksAroundOnly) {
  struct Case {
    const char16_t* command;
    const char16_t* numberWord;  // nullptr: no one-key send
  };
  const Case cases[] = {
      {u"1001#", u"1001"},   {u" 1001# ", u"1001"},    {u"\u30001002#", u"1002"},
      {u"一#", u"一"},       {u"一十二＃", u"一十二"}, {u"#", nullptr},
      {u"1001", nullptr},    {u"1001 #", nullptr},     {u"101#", nullptr},
      {u"1001#好", nullptr}, {u"十#", nullptr},        {u"abc#", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(ToUtf8(k.command));
    const auto word = OneKeyNumberWord(k.command);
    // Asserted first so that the value is read only when both sides agree one is present.
    ASSERT_EQ(word.has_value(), k.numberWord != nullptr);
    if (word) {
      EXPECT_EQ(*word, k.numberWord);
    }
  }
}

// 二 reaches the same conversation as 1002, and the stored \\n comes out as CRLF in the typed text.
// Once a suggestion is sent it is gone, so the second 1001# is reported back as having none.
TEST_F(SuggestionScenario, TheOneKeySendTypesTheWholeSuggestionOnceInEitherNumberForm) {
  editors().qalist = u"包邮吗----亲，满99包邮\\n今天下单今天发\r\n";
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"请问包邮吗"); });
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"包邮吗?请问"); });
  On(12, 0, 30, [this] { world.PhoneAnswers(u"1001#"); });
  On(12, 0, 40, [this] { world.PhoneAnswers(u" 二# "); });
  On(12, 0, 50, [this] { world.PhoneAnswers(u"1001#"); });  // the reply dropped it
  ForwardUntil(12, 1, 30);

  EXPECT_THAT(world.SellerTexts(u"buyer_a"), ElementsAre(u"亲，满99包邮\r\n今天下单今天发"));
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), ElementsAre(u"亲，满99包邮\r\n今天下单今天发"));
  EXPECT_THAT(PhoneTextsStarting(u"回复未送达"),
              ElementsAre(u"回复未送达[1001]：#（这位买家没有建议回复）" + Tag()));
  EXPECT_THAT(StatusTexts(), ::testing::Contains(u" 转发建议回复给旺旺"));
}

// A closed conversation is reported as such rather than as lacking a suggestion. The typed reply
// to 1002 drops its suggestion, and 1003 was never given, so it reads as no open conversation.
TEST_F(SuggestionScenario, AHashWithoutASuggestionOrAnOpenConversationTypesNothing) {
  On(12, 0, 10, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });  // no suggestion
  On(12, 0, 20, [this] { world.BuyerWrites(u"buyer_b", u"请问包邮吗"); });
  On(12, 0, 30, [this] { world.PhoneAnswers(u"1002 稍等"); });  // a reply drops the suggestion
  On(12, 0, 40, [this] { world.Close(world.WindowOf(u"buyer_a")); });
  On(12, 0, 50, [this] {
    world.PhoneAnswers(u"1001#");
    world.PhoneAnswers(u"1002#");
    world.PhoneAnswers(u"1003#");
  });
  ForwardUntil(12, 1, 30);

  EXPECT_THAT(world.SellerTexts(u"buyer_a"), IsEmpty());
  EXPECT_THAT(world.SellerTexts(u"buyer_b"), ElementsAre(u"稍等"));
  EXPECT_THAT(PhoneTextsStarting(u"回复未送达"),
              ElementsAre(u"回复未送达[1001]：#（这个号码没有打开的对话）" + Tag(),
                          u"回复未送达[1002]：#（这位买家没有建议回复）" + Tag(),
                          u"回复未送达[1003]：#（这个号码没有打开的对话）" + Tag()));
}

// With the book emptied, every message is forwarded. buyer_c's reply at 12:05 ends his wait early.
// buyer_a's 12:12 message joins the wait begun at 12:00:10 and brings no reminder of its own,
// while his message after the 12:20 reply starts a new wait. buyer_b's long message is cut to 20
// characters and an ellipsis.
TEST_F(SuggestionScenario, BuyersLeftWaitingAreRemindedOnceTogetherAndNotAfterAReply) {
  editors().remindMinutes = 10;
  editors().qalist.clear();
  On(12, 0, 10, [this] {
    world.BuyerWrites(u"buyer_a", u"在吗");
    world.BuyerWrites(u"buyer_b", u"这件衣服有没有大一号的，我平时穿XL，谢谢");
    world.BuyerWrites(u"buyer_c", u"有货吗");
  });
  On(12, 5, 0, [this] { world.PhoneAnswers(u"1003 有的"); });         // c waits no more
  On(12, 12, 0, [this] { world.BuyerWrites(u"buyer_a", u"人呢"); });  // the same waiting
  On(12, 20, 0, [this] { world.PhoneAnswers(u"1001 在"); });
  On(12, 21, 0, [this] { world.BuyerWrites(u"buyer_a", u"好的"); });  // a new waiting
  On(12, 35, 0, [this] { world.PhoneAnswers(u"状态状态"); });
  ForwardUntil(12, 40, 0);

  // buyer_a's and buyer_b's forwards went to the phone in one text: their ten minutes end
  // together.
  EXPECT_THAT(PhoneTextsStarting(u"提醒："),
              ElementsAre(u"提醒：[1001]buyer_a 已等待10分钟：在吗；[1002]buyer_b 已等待10分钟："
                          u"这件衣服有没有大一号的，我平时穿XL，谢…" +
                              Tag(),
                          u"提醒：[1001]buyer_a 已等待10分钟：好的" + Tag()));
  // The 状态状态 command at 12:35 asks for exactly one status report, which also states the reminder
  // setting.
  const auto reports = PhoneTextsStarting(u"随身掌柜状态：");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(u"；提醒：等待10分钟"), Text::npos) << ToUtf8(reports[0]);
}

// A minute counts from the forward, not from the clock's minute: a buyer forwarded at :55 is
// not reminded ten seconds later with the one forwarded at :05.
TEST_F(SuggestionScenario, AReminderComesWhenTheMinutesHaveReallyPassedSinceTheForward) {
  editors().remindMinutes = 1;
  std::map<Text, LocalTime> received;  // the phone's first text about each buyer
  // Records when the phone first saw each buyer's forward and first reminder. try_emplace keeps
  // the earliest time if a matching text comes again.
  world.OnPhoneReceives([this, &received](const Text& text) {
    for (const Text buyer : {u"buyer_a", u"buyer_b"}) {
      const Text forward = u"]" + buyer + u":";
      const Text reminder = u"]" + buyer + u" 已等待";
      if (text.find(forward) != Text::npos) received.try_emplace(buyer + u" forward", time.Now());
      if (text.find(reminder) != Text::npos) received.try_emplace(buyer + u" reminder", time.Now());
    }
  });
  On(12, 0, 5, [this] { world.BuyerWrites(u"buyer_a", u"在吗"); });
  On(12, 0, 55, [this] { world.BuyerWrites(u"buyer_b", u"有货吗"); });
  ForwardUntil(12, 3, 0);

  ASSERT_EQ(received.size(), 4u);
  for (const Text buyer : {u"buyer_a", u"buyer_b"}) {
    const int64_t waited =
        SecondNumber(received[buyer + u" reminder"]) - SecondNumber(received[buyer + u" forward"]);
    // Due a minute after the forward; told at the end of that pass, a few seconds later.
    EXPECT_GE(waited, 60) << ToUtf8(buyer);
    EXPECT_LT(waited, 66) << ToUtf8(buyer);
  }
  // The two reminders stay separate because their due times lie 50 seconds apart.
  EXPECT_THAT(PhoneTextsStarting(u"提醒："),
              ElementsAre(u"提醒：[1001]buyer_a 已等待1分钟：在吗" + Tag(),
                          u"提醒：[1002]buyer_b 已等待1分钟：有货吗" + Tag()));
}

// Row i is forwarded at 12:00:(59−i), so row 11 has waited longest. At 12:09:59 nothing is due. At
// 12:11:00 all twelve are, yet only ten come back, longest first, and the last two follow on the
// next call. Once a row is taken, it is never returned again.
TEST(Reminder, AtMostTheTenLongestWaitingShareOneTextAndTheRestFollowInTheNext) {
  RunStatus status;
  WindowTable table;
  const LocalTime start{2024, 5, 20, 12, 0, 0};
  status.Start(start);
  for (int i = 0; i < 12; ++i) {
    const WindowHandle window = 100 + i;
    const auto row = table.Lookup(window, start, [](WindowHandle) { return true; });
    ASSERT_TRUE(row);
    status.Forwarded(*row, window, u"b" + Text(1, u'a' + i), u"hi",
                     LocalTime{2024, 5, 20, 12, 0, 59 - i});
  }
  const auto open = [](WindowHandle) { return true; };
  EXPECT_THAT(status.TakeDueReminders(table, open, LocalTime{2024, 5, 20, 12, 9, 59}, 10),
              IsEmpty());
  const auto first = status.TakeDueReminders(table, open, LocalTime{2024, 5, 20, 12, 11, 0}, 10);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first.front().row, 11);  // the longest waiting first
  EXPECT_EQ(first.back().row, 2);
  const auto second = status.TakeDueReminders(table, open, LocalTime{2024, 5, 20, 12, 11, 3}, 10);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second.front().row, 1);
  EXPECT_THAT(status.TakeDueReminders(table, open, LocalTime{2024, 5, 20, 13, 0, 0}, 10),
              IsEmpty());
}

}  // namespace
}  // namespace ssz
