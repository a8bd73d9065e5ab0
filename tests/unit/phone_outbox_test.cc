// The texts for the phone that wait together: forwards under one RouteTag go out as one text,
// one a line, within the bound; anything else goes alone, in order.
#include "relay/phone_outbox.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace ssz {
namespace {

using ::testing::ElementsAreArray;

// Both tags are 19 characters, the 19 in the bound arithmetic below. Forwards join only when their
// tags match, so kOtherTag keeps a forward apart.
constexpr char16_t kTag[] = u"->A12345+shop->B0+0";
constexpr char16_t kOtherTag[] = u"->A12345+shop->B20001+me";

// One text to queue: forward picks AddForward, which may join it with others, over Add, which
// never does.
struct Queued {
  Text text;
  bool forward;
  const char16_t* tag = kTag;
};

// A forward as the loop composes it: "[number]name:message" and its RouteTag.
Queued Forward(int number, const Text& message, const char16_t* tag = kTag) {
  // The prefix "[1001]buyer:" is 12 characters, the 12 in the bound arithmetic. The tag also ends
  // the text, and a joined text keeps it only once, at its end.
  return {u"[" + FromUtf8(std::to_string(number)) + u"]buyer:" + message + tag, true, tag};
}
Queued Alone(const Text& text) { return {text + kTag, false}; }

struct JoinCase {
  const char* name;
  std::vector<Queued> queued;
  std::vector<Text> typed;  // the texts typed, in order, each one sent
};

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, WaitingTextsGoOutInOrderWithTheForwardsJoined) {
  PhoneOutbox outbox;
  for (const Queued& q : GetParam().queued) {
    if (q.forward)
      outbox.AddForward(q.text, Text(q.tag).size(), 0x100);
    else
      outbox.Add(q.text);
  }
  std::vector<Text> typed;
  // Each pass takes a text, reports it typed, and takes the next. Until Typed is called, the
  // outbox holds back, so a second TakeNext gives nothing.
  while (const auto text = outbox.TakeNext()) {
    EXPECT_FALSE(outbox.TakeNext()) << "one text at a time";
    EXPECT_TRUE(text->size() <= PhoneOutbox::kJoinedBound || text->find(u"\r\n") == Text::npos)
        << "a text past the bound is a forward alone";
    typed.push_back(*text);
    outbox.Typed(true);
  }
  EXPECT_THAT(typed, ElementsAreArray(GetParam().typed));
  EXPECT_TRUE(outbox.empty());
  EXPECT_EQ(outbox.characters(), 0u);
}

// Runs of one repeated character, sized so that two forwards of 100 fit under the bound and three
// do not.
const Text k100(100, u'问');
const Text k150(150, u'问');
const Text k400(400, u'问');

INSTANTIATE_TEST_SUITE_P(
    PhoneOutbox, JoinTest,
    ::testing::Values(
        JoinCase{"OneForwardAsItIs", {Forward(1001, u"在吗")}, {u"[1001]buyer:在吗" + Text(kTag)}},
        JoinCase{
            "ForwardsUnderOneTagOneALine",
            {Forward(1001, u"在吗"), Forward(1002, u"有货吗 【建议回复1002#】有"),
             Forward(1001, u"快点")},
            {u"[1001]buyer:在吗\r\n[1002]buyer:有货吗 【建议回复1002#】有\r\n[1001]buyer:快点" +
             Text(kTag)}},
        JoinCase{"AnotherTextGoesAloneAndKeepsItsPlace",
                 {Forward(1001, u"一"), Alone(u"请注意改价"), Forward(1002, u"二"),
                  Forward(1003, u"三")},
                 {u"[1001]buyer:一" + Text(kTag), u"请注意改价" + Text(kTag),
                  u"[1002]buyer:二\r\n[1003]buyer:三" + Text(kTag)}},
        JoinCase{"ForwardsUnderAnotherTagAreNotJoined",
                 {Forward(1001, u"一"), Forward(1002, u"二", kOtherTag)},
                 {u"[1001]buyer:一" + Text(kTag), u"[1002]buyer:二" + Text(kOtherTag)}},
        // 3 × (12 + 100) + 2 × 2 + 19 = 359 characters would pass the bound: cut after two.
        JoinCase{"CutPastTheBound",
                 {Forward(1001, k100), Forward(1002, k100), Forward(1003, k100)},
                 {u"[1001]buyer:" + k100 + u"\r\n[1002]buyer:" + k100 + kTag,
                  u"[1003]buyer:" + k100 + kTag}},
        // 12 + 150 + 2 + 12 + 100 + 19 = 295: within the bound, joined.
        JoinCase{"JoinedUpToTheBound",
                 {Forward(1001, k150), Forward(1002, k100)},
                 {u"[1001]buyer:" + k150 + u"\r\n[1002]buyer:" + k100 + kTag}},
        JoinCase{"AForwardLongerThanTheBoundGoesWholeAndAlone",
                 {Forward(1001, u"一"), Forward(1002, k400), Forward(1003, u"三")},
                 {u"[1001]buyer:一" + Text(kTag), u"[1002]buyer:" + k400 + kTag,
                  u"[1003]buyer:三" + Text(kTag)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text reported not typed goes back to the queue rather than being lost. The forward added while
// it was out joins it, so the two forwards go as one text on the retry.
TEST(PhoneOutbox, ATextThatDidNotGoOutWaitsAndComesAgainWithWhatJoinedItMeanwhile) {
  PhoneOutbox outbox;
  outbox.AddForward(u"[1001]buyer:一" + Text(kTag), Text(kTag).size(), 0x100);
  EXPECT_EQ(outbox.TakeNext(), u"[1001]buyer:一" + Text(kTag));
  outbox.AddForward(u"[1002]buyer:二" + Text(kTag), Text(kTag).size(), 0x200);
  EXPECT_TRUE(outbox.typing());
  EXPECT_TRUE(outbox.Names(0x100)) << "a forward being typed still names its conversation";
  outbox.Typed(false);
  EXPECT_FALSE(outbox.typing());
  EXPECT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox.TakeNext(), u"[1001]buyer:一\r\n[1002]buyer:二" + Text(kTag));
  outbox.Typed(true);
  EXPECT_TRUE(outbox.empty());
  EXPECT_FALSE(outbox.Names(0x100));
}

// The text being typed counts toward kMaxWaiting but is never dropped. With "first" out and
// kMaxWaiting more added, one too many wait, so the oldest waiting text, "0", goes.
TEST(PhoneOutbox, TooManyWaitingDropTheOldestThatIsNotBeingTyped) {
  PhoneOutbox outbox;
  outbox.Add(u"first");
  ASSERT_EQ(outbox.TakeNext(), u"first");
  for (size_t i = 0; i < PhoneOutbox::kMaxWaiting; ++i) outbox.Add(FromUtf8(std::to_string(i)));
  EXPECT_EQ(outbox.dropped(), 1u);
  outbox.Typed(true);
  EXPECT_EQ(outbox.TakeNext(), u"1") << "\"0\" was dropped, \"first\" went out";
}

}  // namespace
}  // namespace ssz
