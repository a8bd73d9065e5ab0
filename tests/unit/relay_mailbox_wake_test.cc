// The relay loop's wait between passes ends as soon as the assistant has written a text for
// the phone into the mailbox, and only then.
#include <gmock/gmock.h>

#include "../support/settings_write_waiter.h"
#include "relay/mailbox_keys.h"
#include "relay_fixture.h"

namespace ssz {
namespace {

using testing::SettingsWriteWaiter;

// The chat client, with the relay's passes counted: each walks the windows from the first.
class PassCountingChat : public ChatClient {
 public:
  explicit PassCountingChat(ChatClient& chat) : chat_(chat) {}
  WindowHandle NextFrame(WindowHandle after) override {
    if (after == 0) ++passes;
    return chat_.NextFrame(after);
  }
  Text FrameTitle(WindowHandle window) override { return chat_.FrameTitle(window); }
  Text ReadTranscript(WindowHandle window, TextView stopText) override {
    return chat_.ReadTranscript(window, stopText);
  }
  bool SendText(WindowHandle window, TextView text) override {
    return chat_.SendText(window, text);
  }
  void CloseFrame(WindowHandle window) override { chat_.CloseFrame(window); }
  int passes = 0;

 private:
  ChatClient& chat_;
};

const Text kSuccess = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";

class MailboxWake : public RelayScenario {
 protected:
  MailboxWake() {
    world.OpenRelayConversation();
    world.OnPhoneReceives([this](const Text& text) {
      received.emplace_back(time.ElapsedMs(), text.substr(0, text.size() - Tag().size()));
    });
  }
  // Forwarding with the waiter that is told of writes.
  void ForwardUntil(int h, int m, int s) {
    On(h, m, s, [this] { host.running = false; });
    host.running = true;
    startsend(notified);
  }
  // The assistant's three writes of a result, at once.
  void AssistantReports(const Text& order, const Text& result) {
    settings.Write(u"tborder", order);
    settings.Write(u"tbmsg", u"");
    settings.Write(u"tbchage", result);
  }
  // When the phone received `text` (ms since the start), or -1.
  int64_t ReceivedAt(const Text& text, int64_t after = 0) const {
    for (const auto& [at, t] : received)
      if (t == text && at >= after) return at;
    return -1;
  }

  SettingsWriteWaiter waiter{time, settings};
  PassCountingChat counted{chat};
  RelaySeams notified{counted, waiter, time,   settings, files,  programFiles,
                      config,  host,   status, nullptr,  &waiter};
  std::vector<std::pair<int64_t, Text>> received;
};

// A result or a list written at any moment of the wait is typed at once (the send's 0.9 s),
// not at the next pass up to 3 s later.
TEST_F(MailboxWake, TheAssistantsTextsReachThePhoneAtOnce) {
  struct Write {
    int64_t atMs;  // from 12:00:00
    bool result;   // a PriceResult, else a list announced ("发送", then the text)
  };
  const Write writes[] = {{10000, true}, {14700, false}, {19300, true},
                          {24100, true}, {29900, false}, {35500, true}};
  for (const Write& w : writes) {
    time.After(w.atMs, [this, w] {
      if (w.result) {
        AssistantReports(u"发送", kSuccess);
      } else {
        settings.Write(u"tborder", u"发送");
        settings.Write(u"tbmsg", Text(u"新订单:") + FromUtf8(std::to_string(w.atMs)));
      }
    });
  }
  ForwardUntil(12, 0, 45);
  for (const Write& w : writes) {
    SCOPED_TRACE(w.atMs);
    const Text text = w.result ? kSuccess : Text(u"新订单:") + FromUtf8(std::to_string(w.atMs));
    const int64_t at = ReceivedAt(text, w.atMs);
    ASSERT_GE(at, 0);
    EXPECT_LE(at - w.atMs, 1200);  // the send's own 0.9 s, no pass wait
  }
  EXPECT_EQ(settings.values[u"tbchage"], u"");
}

// Writes that bring the phone nothing leave the 3 s between passes as they are: other
// settings written through from the window, the relay's own show-orders and price requests,
// and "发送" whose text is still to come. A quiet minute, then one with writes every 100 ms.
TEST_F(MailboxWake, OtherWritesKeepTheThreeSecondsBetweenPasses) {
  int quietPasses = 0;
  std::function<void()> noise = [&] {
    settings.Write(u"QQnick", u"shop");
    time.After(100, noise);
  };
  On(12, 1, 0, [&] {
    quietPasses = counted.passes;
    noise();
  });
  On(12, 1, 10, [this] { settings.Write(u"tborder", u"发送"); });
  On(12, 1, 20, [this] { world.PhoneAnswers(u"改价改价"); });
  On(12, 1, 30, [this] { world.PhoneAnswers(u"改价 1001 -10"); });
  ForwardUntil(12, 2, 0);
  EXPECT_GT(waiter.wakes, 100);  // woken by the writes, and waiting on
  EXPECT_NEAR(counted.passes - quietPasses, quietPasses, 1);
  EXPECT_EQ(settings.values[u"tbchage"], u"改价 1001 -10");  // for the assistant
}

TEST(MailboxKeysTest, OnlyTheAssistantsTextsForThePhoneCount) {
  const MailboxKeys idle{u"", u"", u""};
  const MailboxKeys word{u"发送", u"", u""};
  const MailboxKeys request{u"", u"", u"改价 1001 -10"};
  struct Case {
    const char* name;
    MailboxKeys before, now;
    bool counts;
  } cases[] = {
      {"nothing changed", word, word, false},
      {"a list announced", word, {u"发送", u"新订单:x", u""}, true},
      {"\"发送\" before its text", idle, word, false},
      {"a result", request, {u"发送", u"", kSuccess}, true},
      {"a failure", request, {u"发送+改价", u"", u"改价失败"}, true},
      {"the result's first write", request, {u"发送", u"", u"改价 1001 -10"}, false},
      {"the relay's show-orders request", idle, {u"改价", u"", u""}, false},
      {"the relay's price request", idle, request, false},
      {"the relay's price request beside a waiting word",
       word,
       {u"发送", u"", u"改价 1001 -1"},
       false},
      {"the relay took the keys", {u"发送", u"x", u""}, idle, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextForPhoneWritten(c.before, c.now), c.counts) << c.name;
}

}  // namespace
}  // namespace ssz
