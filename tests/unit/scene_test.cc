/*
 * Checks the chat simulator's scene scripts. ParseAction and ParseSceneTime read single actions
 * and times. ParseScene reads a whole file into time-sorted events and "when" rules, collecting
 * errors by line. ScenePlayer, fed through Advance, PhoneGot and BuyerGot, plays each event once
 * its time comes and fires each rule once after its delay. LineFeed turns raw UTF-8 reads into
 * whole lines, and EscapeLine keeps a log line on one line.
 */
#include "chatsim/scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "chatsim/line_feed.h"
#include "chatsim/scene_player.h"

namespace ssz {
namespace {

using Kind = SceneAction::Kind;

// Blanks around and between words are ignored. A message splits at its first colon, ASCII or
// full-width, so later colons stay in the text, and phone lines carry no speaker.
TEST(SceneAction, ParsesEveryForm) {
  const struct {
    Text line;
    SceneAction want;
  } cases[] = {
      {u"buyer_a opens", {Kind::kOpen, u"buyer_a", {}}},
      {u"  buyer_a   closes ", {Kind::kClose, u"buyer_a", {}}},
      {u"buyer_a: 你好，在吗？", {Kind::kWrite, u"buyer_a", u"你好，在吗？"}},
      {u"买家小王：几点发货: 10:30", {Kind::kWrite, u"买家小王", u"几点发货: 10:30"}},
      {u"buyer_a:", {Kind::kWrite, u"buyer_a", u""}},  // a message of pictures only
      {u"phone: 1001 在的", {Kind::kPhone, {}, u"1001 在的"}},
      {u"phone:改价改价", {Kind::kPhone, {}, u"改价改价"}},
      {u"relay closes", {Kind::kClose, u"relay", {}}},
      {u"buyer_a reloads", {Kind::kReload, u"buyer_a", {}}},
      {u"buyer_a clears", {Kind::kClear, u"buyer_a", {}}},
      {u"buyer_a unreadable", {Kind::kUnreadable, u"buyer_a", {}}},
      {u"buyer_a readable", {Kind::kReadable, u"buyer_a", {}}},
      {u"quit", {Kind::kQuit, {}, {}}},
  };
  for (const auto& c : cases) {
    Text error;
    const auto got = ParseAction(c.line, &error);
    ASSERT_TRUE(got) << ToUtf8(c.line) << ": " << ToUtf8(error);
    EXPECT_EQ(*got, c.want) << ToUtf8(c.line);
  }
}

// These are refused: no verb, an unknown verb or an extra word, a name with a space, the relay
// writing, and the phone doing anything but write. Each refusal leaves an error message.
TEST(SceneAction, RejectsWhatItCannotPlay) {
  for (const Text line :
       {u"", u"buyer_a", u"buyer_a waves", u"phone opens", u"relay: hi", u"buyer a: two words",
        u"buyer_a opens now", u"phone reloads", u"phone unreadable"}) {
    Text error;
    EXPECT_FALSE(ParseAction(line, &error)) << ToUtf8(line);
    EXPECT_FALSE(error.empty()) << ToUtf8(line);
  }
}

// Minutes and seconds, or hours as well, become milliseconds: 12:30 is 750 s and 1:02:03 is 3723
// s. Seconds must stay below 60, and every part must be present and non-negative.
TEST(SceneTime, MinutesAndSeconds) {
  EXPECT_EQ(ParseSceneTime(u"0:05"), 5000);
  EXPECT_EQ(ParseSceneTime(u"12:30"), 750000);
  EXPECT_EQ(ParseSceneTime(u"1:02:03"), 3723000);
  for (const Text bad : {u"5", u"0:60", u"a:05", u"0:", u":05", u"1:2:3:4", u"-1:00"}) {
    EXPECT_EQ(ParseSceneTime(bad), std::nullopt) << ToUtf8(bad);
  }
}

TEST(Scene, ReadsAWholeSceneInTimeOrder) {
  const SceneParse parse = ParseScene(
      u"\xFEFF# demo\r\n"
      u"seller 好运小店\r\n"
      u"\r\n"
      u"0:30 phone: 1001 在的\r\n"
      u"0:05 buyer_a opens\r\n"
      u"0:07 buyer_a: 你好，在吗？\r\n"
      u"0:07 buyer_b: 有货吗\r\n"
      u"when phone gets \"在吗\" after 0:04 phone: {id} 在的\r\n"
      u"when buyer_a gets \"包邮\" buyer_a: 好的\n");
  EXPECT_TRUE(parse.errors.empty());
  const Scene& s = parse.scene;
  EXPECT_EQ(s.seller, u"好运小店");
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].action, (SceneAction{Kind::kOpen, u"buyer_a", {}}));
  EXPECT_EQ(s.events[0].line, 5);
  EXPECT_EQ(s.events[1].action.who, u"buyer_a");  // equal times keep the file's order
  EXPECT_EQ(s.events[2].action.who, u"buyer_b");
  EXPECT_EQ(s.events[3].atMs, 30000);
  ASSERT_EQ(s.rules.size(), 2u);
  EXPECT_EQ(s.rules[0].listener, u"phone");
  EXPECT_EQ(s.rules[0].words, u"在吗");
  EXPECT_EQ(s.rules[0].delayMs, 4000);
  EXPECT_EQ(s.rules[0].action, (SceneAction{Kind::kPhone, {}, u"{id} 在的"}));
  EXPECT_EQ(s.rules[1].listener, u"buyer_a");
  EXPECT_EQ(s.rules[1].delayMs, 0);
  EXPECT_EQ(s.rules[1].line, 9);
}

TEST(Scene, ReportsBadLinesAndKeepsTheRest) {
  const SceneParse parse = ParseScene(
      u"0:05 buyer_a opens\n"
      u"five buyer_b opens\n"
      u"0:07 buyer_a waves\n"
      u"when phone gets 在吗 phone: x\n"
      u"when phone gets \"在吗\" after soon phone: x\n"
      u"seller two words\n"
      u"0:09 buyer_a: 好\n");
  EXPECT_EQ(parse.scene.events.size(), 2u);
  std::vector<int> lines;
  for (const auto& e : parse.errors) {
    lines.push_back(e.line);
    EXPECT_FALSE(e.message.empty());
  }
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6}));
}

// The scene is found through this file's compile-time path, so the source tree must still be where
// the test was built.
TEST(Scene, TheDemoSceneIsWhole) {
  // Found from this file's place in the source tree.
  const std::string here = __FILE__;
  const std::string root = here.substr(0, here.rfind("tests"));
  std::ifstream in(root + "tools/chatsim/scenes/demo.scene", std::ios::binary);
  ASSERT_TRUE(in) << "the demo scene is missing";
  std::stringstream content;
  content << in.rdbuf();
  const SceneParse parse = ParseScene(FromUtf8(content.str()));
  for (const SceneError& e : parse.errors) ADD_FAILURE() << e.line << ": " << ToUtf8(e.message);
  std::set<Text> buyers;
  for (const SceneEvent& e : parse.scene.events) {
    if (e.action.kind == Kind::kWrite) buyers.insert(e.action.who);
  }
  EXPECT_GE(buyers.size(), 4u);
  // Every buyer that a "when" line waits for, or that one makes write, comes in the scene.
  for (const SceneRule& r : parse.scene.rules) {
    if (r.listener != u"phone") {
      EXPECT_TRUE(buyers.count(r.listener)) << ToUtf8(r.listener);
    }
    if (r.action.kind == Kind::kWrite) {
      EXPECT_TRUE(buyers.count(r.action.who)) << ToUtf8(r.action.who);
    }
  }
}

// Records each action as who|text, so a phone action shows with an empty name.
class Record : public SceneStage {
 public:
  void Do(const SceneAction& action) override { done.push_back(action.who + u"|" + action.text); }
  std::vector<Text> done;
};

// Advance plays every event due at or before the given millisecond. 4999 falls just short of the
// open at 5000, 7000 plays two events, and after 60000 nothing remains.
TEST(ScenePlayer, PlaysTimedLinesWhenTheirTimeComes) {
  ScenePlayer player(
      ParseScene(u"0:05 buyer_a opens\n0:07 buyer_a: 你好\n1:00 buyer_a closes\n").scene);
  Record stage;
  player.Advance(4999, stage);
  EXPECT_TRUE(stage.done.empty());
  player.Advance(7000, stage);
  EXPECT_EQ(stage.done, (std::vector<Text>{u"buyer_a|", u"buyer_a|你好"}));
  EXPECT_EQ(player.Upcoming().size(), 1u);
  EXPECT_FALSE(player.Finished());
  player.Advance(60000, stage);
  EXPECT_EQ(stage.done.size(), 3u);
  EXPECT_TRUE(player.Finished());
}

// The phone rule fires on the first text holding 在吗, at 2000 + 4000 = 6000, with {id} taken from
// that text's bracket; the match at 2500 is ignored because the rule has already fired. buyer_b
// getting 在的 leaves buyer_a's rule alone, while buyer_a's own at 7000 schedules 好的 for 9000.
TEST(ScenePlayer, WhenLinesFireOnceAfterTheirDelayWithTheNumberOfTheTrigger) {
  ScenePlayer player(ParseScene(u"when phone gets \"在吗\" after 0:04 phone: {id} 在的，亲\n"
                                u"when buyer_a gets \"在的\" after 0:02 buyer_a: 好的\n"
                                u"0:10 buyer_b: 有人吗\n")
                         .scene);
  Record stage;
  player.PhoneGot(u"[一]buyer_c:有货吗->A1+x->B0+0", 1000);  // other words: nothing
  player.PhoneGot(u"[1002]buyer_a:你好，在吗？->A12345+shop->B0+0", 2000);
  player.PhoneGot(u"[1003]buyer_d:在吗->A12345+shop->B0+0", 2500);  // fired already
  player.Advance(5999, stage);
  EXPECT_TRUE(stage.done.empty());
  player.BuyerGot(u"buyer_b", u"在的，亲", 6000);  // another buyer's conversation
  player.Advance(6000, stage);
  EXPECT_EQ(stage.done, (std::vector<Text>{u"|1002 在的，亲"}));
  player.BuyerGot(u"buyer_a", u"在的，亲", 7000);
  const auto upcoming = player.Upcoming();
  ASSERT_EQ(upcoming.size(), 2u);
  EXPECT_EQ(upcoming[0].atMs, 9000);  // the reply comes before the timed line at 0:10
  player.Advance(20000, stage);
  EXPECT_EQ(stage.done, (std::vector<Text>{u"|1002 在的，亲", u"buyer_a|好的", u"buyer_b|有人吗"}));
  EXPECT_TRUE(player.Finished());
}

// Only a closed bracket at the very start counts; otherwise the result is empty.
TEST(BracketedNumber, TakesTheLeadingBracket) {
  EXPECT_EQ(BracketedNumber(u"[1001]buyer_a:hi"), u"1001");
  EXPECT_EQ(BracketedNumber(u"[一]buyer_a:hi"), u"一");
  EXPECT_EQ(BracketedNumber(u"新订单:[1001]"), u"");
  EXPECT_EQ(BracketedNumber(u"[1001"), u"");
}

// Bytes are held until a line ends. CR is dropped, empty lines are skipped, and a character split
// across reads is decoded only once it is whole.
TEST(LineFeed, GivesCompleteLinesOnly) {
  LineFeed feed;
  EXPECT_TRUE(feed.Take("phone: 1001 ").empty());
  EXPECT_EQ(feed.Take("\xE5\x9C\xA8\r\n\r\nbuyer_a: hi\nbuy"),
            (std::vector<Text>{u"phone: 1001 在", u"buyer_a: hi"}));
  // A character split between two reads comes out whole.
  EXPECT_TRUE(feed.Take("er_b: \xE5\x9C").empty());
  EXPECT_EQ(feed.Take("\xA8\n"), (std::vector<Text>{u"buyer_b: 在"}));
}

// CR, LF and backslash each become a backslash escape; other text, Chinese included, is left as it
// is.
TEST(EscapeLine, KeepsALogLineOnOneLine) {
  EXPECT_EQ(EscapeLine(u"a\r\nb\\c"), u"a\\r\\nb\\\\c");
  EXPECT_EQ(EscapeLine(u"[1001]buyer_a:你好"), u"[1001]buyer_a:你好");
}

}  // namespace
}  // namespace ssz
