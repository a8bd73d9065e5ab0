// What the relay loop writes to the diagnostic log: what each pass found of the chat client
// when it changes, the numbers it gives, and why a conversation could not be served; never
// a buyer's or the phone's text.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "../support/recording_diagnostics.h"
#include "chatclient/window_name.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

class RelayDiagnostics;

struct LogCase {
  const char* name;
  // Sets the desk up; returns the lines expected, in order (all the lines written).
  std::function<std::vector<std::string>(RelayDiagnostics&)> arrange;
};

// The seller's desk, open to the cases of the table.
class RelayDiagnostics : public RelayScenario, public ::testing::WithParamInterface<LogCase> {
 public:
  using RelayScenario::host;
  using RelayScenario::On;
  using RelayScenario::PhoneAnswersTo;
  using RelayScenario::world;
};

TEST_P(RelayDiagnostics, WritesWhatThePassesFoundAndWhyAConversationWasNotServed) {
  testing::RecordingDiagnostics log;
  const std::vector<std::string> expected = GetParam().arrange(*this);
  host.running = true;
  startsend(seams);
  // Forwarding's start and stop have tests of their own: here, what the passes found.
  std::vector<std::string> found;
  for (const std::string& line : log.lines)
    if (!line.starts_with("forwarding ")) found.push_back(line);
  EXPECT_THAT(found, ElementsAreArray(expected));
  // Only lengths and numbers: no text of a buyer or of the phone, no buyer's name.
  for (const std::string& line : log.lines) {
    EXPECT_THAT(line, Not(HasSubstr("buyer_a"))) << line;
    EXPECT_THAT(line, Not(HasSubstr("在吗"))) << line;
    EXPECT_THAT(line, Not(HasSubstr("有货"))) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RelayDiagnostics,
    ::testing::Values(
        LogCase{"NoChatClientRunning",
                [](RelayDiagnostics&) -> std::vector<std::string> {
                  return {
                      "chat client: no window of class StandardFrame (is the chat client "
                      "running?)",
                      "relay conversation (接线专员): not found", "buyer conversations: 0"};
                }},
        LogCase{"MainWindowWithoutTheRelayConversation",
                [](RelayDiagnostics& d) -> std::vector<std::string> {
                  d.world.OpenMainWindow();
                  const WindowHandle buyer = d.world.OpenConversation(u"buyer_a");
                  return {"conversation 1001: " + WindowName(buyer),
                          "chat client: main window (阿里旺旺) found",
                          "relay conversation (接线专员): not found", "buyer conversations: 1"};
                }},
        LogCase{"ConversationsComeAndTheRelayConversationGoes",
                [](RelayDiagnostics& d) -> std::vector<std::string> {
                  const WindowHandle relay = d.world.OpenRelayConversation();
                  d.On(12, 0, 5, [&d] { d.world.BuyerWrites(u"buyer_a", u"在吗"); });
                  d.On(12, 0, 20, [&d, relay] { d.world.Close(relay); });
                  d.On(12, 0, 40, [&d] { d.host.running = false; });
                  return {"chat client: no main window (阿里旺旺) among 1 StandardFrame windows",
                          "relay conversation (接线专员): met, " + WindowName(relay),
                          "buyer conversations: 0",
                          "conversation 1001: " + WindowName(relay + 4),
                          "buyer conversations: 1 (were 0)",
                          "relay conversation (接线专员): gone (texts for the phone wait for it)"};
                }},
        LogCase{"AReplyThatDoesNotShowInItsHistory",
                [](RelayDiagnostics& d) -> std::vector<std::string> {
                  const WindowHandle relay = d.world.OpenRelayConversation();
                  const WindowHandle buyer = d.world.OpenConversation(u"buyer_a");
                  d.world.SetInputHung(buyer, true);
                  d.On(12, 0, 5, [&d] { d.world.BuyerWrites(u"buyer_a", u"在吗"); });
                  d.PhoneAnswersTo(u"[1001]", u"1001 有货");
                  d.On(12, 1, 0, [&d] { d.host.running = false; });
                  return {"conversation 1001: " + WindowName(buyer),
                          "chat client: no main window (阿里旺旺) among 2 StandardFrame windows",
                          "relay conversation (接线专员): met, " + WindowName(relay),
                          "buyer conversations: 1",
                          "send:not-seen: conversation 1001: a reply of 2 characters was not "
                          "seen in its history (the phone is told)"};
                }}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ssz
