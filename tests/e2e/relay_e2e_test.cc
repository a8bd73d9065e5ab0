// The relay loop end to end: the real loop with the Windows chat client, waiter and clock in
// this process, against the chat client simulator (chatsim.exe) in a process of its own,
// which plays the chat client, the relay service and the phone. Buyers and the phone act
// through the simulator's commands file; the test watches its phone and chat logs. Every
// wait is for a condition, with a deadline.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/recording_diagnostics.h"
#include "../win32/win32_test_support.h"
#include "base/win32/scoped.h"
#include "base/win32/single_instance.h"
#include "base/win32/win32_clock.h"
#include "base/win32/win32_waiter.h"
#include "chatclient/win32/win32_chat_client.h"
#include "chatsim_process.h"
#include "relay/relay_engine.h"
#include "settings/setup_ini.h"
#include "ui/win32/price_tool_copy.h"

namespace ssz {
namespace {

using e2e::HasLine;
using e2e::Joined;
using e2e::kSeller;
using e2e::Simulator;
using win32test::TempPath;
using win32test::TimerWindow;

constexpr char16_t kTestMessage[] =
    u"亲，欢迎您使用《随身掌柜》，当您手机收到本消息，说明程序正稳定运行中！"
    u"亲可以安心外出了，有客户到访我会第一时间通知您！如果木有收到本消息，请参照帮助进行设置检查！"
    u"如需改价请回复【改价改价】";
constexpr DWORD kStepDeadlineMs = 60000;

class Host : public RelayHost {
 public:
  bool Running() const override {
    ++passes;
    return running;
  }
  void GoHome() override { running = false; }
  void ShowMessage(TextView text) override {
    boxes.emplace_back(text);
    running = false;  // nothing in these stories raises a box: end at once
  }
  bool StartProgram(TextView) override { return false; }

  bool running = false;
  mutable int passes = 0;
  std::vector<Text> boxes;
};

class Editors : public RelayConfigSource {
 public:
  const RelayConfig& Current() const override { return config; }
  RelayConfig config;
};

// A story told to the running loop: each step waits for its condition, then acts. The loop
// is stopped when the story ends or a step misses its deadline.
struct Step {
  std::string waitingFor;
  std::function<bool()> ready;
  std::function<void()> then = [] {};
  DWORD deadlineMs = kStepDeadlineMs;
};

class RelayEndToEnd : public ::testing::Test {
 protected:
  RelayEndToEnd()
      : folder_(TempPath(L"ssz_relay_e2e") + L"." + std::to_wstring(++counter_)),
        settingsFolder_(folder_.begin(), folder_.end()) {
    std::filesystem::create_directories(folder_);
    editors_.config.qq = u"12345";
    editors_.config.qqNick = u"shop";
    editors_.config.hello1 = u"欢迎光临好运小店！";
    editors_.config.qalist = u"问题----答案\r\n包邮吗----亲，满99包邮哦\r\n";
  }
  ~RelayEndToEnd() override {
    sim_.reset();  // it quits through its commands file, in the folder
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  Text Tag() const {
    const RelayConfig& c = editors_.config;
    return u"->A" + (c.qq.empty() ? u"0+0" : c.qq + u"+" + c.qqNick) + u"->B" +
           (c.fx.empty() ? u"0+0" : c.fx + u"+" + c.fxNick);
  }
  bool PhoneGot(TextView account, TextView text) const {
    return HasLine(sim_->PhoneLines(), Text(account) + u"\t" + Text(text) + Tag());
  }
  Step TestMessageArrives() {
    return {"the test message on the phone",
            [this] { return PhoneGot(u"QQ 12345", kTestMessage); }};
  }
  // The first pass has ended once the second one asks whether to go on.
  Step FirstPassDone(std::function<void()> then) {
    return {"the end of the first pass", [this] { return host_.passes >= 2; }, std::move(then)};
  }

  // Runs the relay loop until the story has been told (or a step missed its deadline).
  void Tell(std::vector<Step> story) {
    sim_ = std::make_unique<Simulator>(folder_, simOptions_);
    ASSERT_TRUE(sim_->ready());
    size_t next = 0;
    DWORD stepStart = GetTickCount();
    std::string missed;
    TimerWindow teller(50, [&] {
      if (!host_.running || next == story.size()) return;
      if (story[next].ready()) {
        story[next].then();
        ++next;
        stepStart = GetTickCount();
        if (next == story.size()) host_.running = false;
      } else if (GetTickCount() - stepStart > story[next].deadlineMs) {
        missed = story[next].waitingFor;
        host_.running = false;
      }
    });
    host_.running = true;
    startsend(seams_);
    EXPECT_EQ(missed, "") << "phone:\n"
                          << Joined(sim_->PhoneLines()) << "chat:\n"
                          << Joined(sim_->ChatLines());
    EXPECT_EQ(next, story.size());
    EXPECT_TRUE(host_.boxes.empty()) << ToUtf8(host_.boxes.front());
  }

  bool StatusHas(TextView line) const { return Contains(status_.text(), line); }

  static inline int counter_ = 0;
  std::wstring simOptions_;  // further options of the simulator
  std::wstring folder_;
  Text settingsFolder_;
  std::unique_ptr<Simulator> sim_;
  Win32Clock clock_;
  Win32Waiter waiter_;
  Win32ChatClient chat_{clock_, waiter_};
  std::unique_ptr<SettingsFile> settings_ = OpenSetupIni(settingsFolder_);
  std::unique_ptr<TextFiles> files_ = OpenCurrentFolderFiles();
  Editors editors_;
  Host host_;
  StatusLog status_{clock_};
  RelaySeams seams_{chat_, waiter_, clock_, *settings_, *files_, *files_, editors_, host_, status_};
};

TEST_F(RelayEndToEnd, BuyerMessageReachesThePhoneAndTheNumberedRepliesReachTheBuyer) {
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] { sim_->Command(u"buyer_a: 你好，在吗？"); }),
      {"the buyer's message on the phone, with its number",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:你好，在吗？"); }},
      {"the greeting of the new buyer",
       [this] { return sim_->HasChat(u"buyer_a", kSeller, u"欢迎光临好运小店！"); },
       [this] { sim_->Command(u"phone: 1001 在的，亲"); }},
      {"the reply numbered 1001 in buyer_a's conversation",
       [this] { return sim_->HasChat(u"buyer_a", kSeller, u"在的，亲"); },
       [this] { sim_->Command(u"phone: 一 有货，放心拍"); }},
      {"the reply numbered 一 in buyer_a's conversation",
       [this] { return sim_->HasChat(u"buyer_a", kSeller, u"有货，放心拍"); }},
  });
  EXPECT_TRUE(StatusHas(u" 发送测试信息\r\n"));
  EXPECT_TRUE(StatusHas(u" 转发消息给手机\r\n"));
  EXPECT_TRUE(StatusHas(u" buyer_a 来访\r\n"));
  // buyer_a got the greeting and the phone's replies without their numbers, nothing else.
  std::vector<Text> toBuyer;
  for (const Text& line : sim_->ChatLines()) {
    const Text prefix = Text(u"buyer_a\t") + kSeller + u"\t";
    if (line.starts_with(prefix)) toBuyer.push_back(line.substr(prefix.size()));
  }
  EXPECT_EQ(toBuyer, (std::vector<Text>{u"欢迎光临好运小店！", u"在的，亲", u"有货，放心拍"}));
}

// Forwards that wait for the relay conversation's box go out as one text, one a line. The relay
// reads that text back in its conversation's history as it typed it: a later text for the
// phone does not make it count as missing (typed again, it would reach the phone twice).
TEST_F(RelayEndToEnd, ForwardsThatWaitedTogetherGoAsOneTextReadBackInTheRelayHistory) {
  testing::RecordingDiagnostics log;
  int passesThen = 0;
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] {
        sim_->Command(u"buyer_a: 一");
        sim_->Command(u"buyer_a: 二");
        sim_->Command(u"buyer_a: 三");
      }),
      {"the first forward alone, the two that waited for it as one text",
       [this] {
         return PhoneGot(u"QQ 12345", u"[1001]buyer_a:一") &&
                PhoneGot(u"QQ 12345", u"[1001]buyer_a:二\\r\\n[1001]buyer_a:三");
       },
       [this] { sim_->Command(u"buyer_b: 后来"); }},
      {"a later forward on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1002]buyer_b:后来"); },
       [&] { passesThen = host_.passes; }},
      {"three more passes that read the relay conversation",
       [&] { return host_.passes >= passesThen + 3; }},
  });
  const std::vector<Text> phone = sim_->PhoneLines();
  EXPECT_EQ(std::count_if(phone.begin(), phone.end(),
                          [](const Text& line) { return Contains(line, u"buyer_a:二"); }),
            1)
      << Joined(phone);
  for (const std::string& line : log.lines) EXPECT_NE(line.rfind("send:phone-text", 0), 0u) << line;
}

// The chat client loads a conversation's history anew (a reload, the seller clears the
// screen): the messages written after it are read from the new page and forwarded.
TEST_F(RelayEndToEnd, AHistoryLoadedAnewIsStillReadAndForwarded) {
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] { sim_->Command(u"buyer_a: 你好"); }),
      {"the first message on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:你好"); },
       [this] {
         sim_->Command(u"buyer_a reloads");
         sim_->Command(u"buyer_a: 刷新以后");
       }},
      {"the message after the reload on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:刷新以后"); },
       [this] {
         sim_->Command(u"buyer_a clears");
         sim_->Command(u"buyer_a: 清屏以后");
       }},
      {"the message after the cleared screen on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:清屏以后"); }},
  });
}

// A history that cannot be read for a minute (the chat client's browser hands out nothing):
// the phone is told, told again when it can be read, and gets what the buyer wrote meanwhile.
TEST_F(RelayEndToEnd, AHistoryThatCannotBeReadIsToldToThePhoneAndItsMessagesComeLater) {
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] { sim_->Command(u"buyer_a: 你好"); }),
      {"the first message on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:你好"); },
       [this] {
         sim_->Command(u"buyer_a unreadable");
         sim_->Command(u"buyer_a: 读不到的时候");
       }},
      {"the phone told that buyer_a's history cannot be read",
       [this] {
         return PhoneGot(u"QQ 12345", u"[1001]buyer_a 的聊天记录读不到了，请到电脑上看看");
       },
       [this] { sim_->Command(u"buyer_a readable"); }, 2 * kStepDeadlineMs},
      {"the phone told that it can be read again",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a 的聊天记录又能读到了"); }},
      {"the message written meanwhile on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:读不到的时候"); }},
  });
  // Not forwarded while it could not be read (the phone would then have it before the notice).
  const std::vector<Text> lines = sim_->PhoneLines();
  const auto at = [&](TextView text) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const Text& l) { return Contains(l, text); });
  };
  EXPECT_LT(at(u"聊天记录读不到了"), at(u"[1001]buyer_a:读不到的时候"));
}

TEST_F(RelayEndToEnd, AnswerBookQuestionIsAnsweredInTheConversationAndNotForwarded) {
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] { sim_->Command(u"buyer_b: 包邮吗"); }),
      {"the answer from the book in buyer_b's conversation",
       [this] { return sim_->HasChat(u"buyer_b", kSeller, u"亲，满99包邮哦"); }},
      {"the greeting of the new buyer, in a later pass",
       [this] { return sim_->HasChat(u"buyer_b", kSeller, u"欢迎光临好运小店！"); },
       [this] { sim_->Command(u"buyer_b: 这件能改价吗"); }},
      {"the next question on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_b:这件能改价吗"); }},
      {"the price hint on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"如需改价，请回复【改价改价】即可查看订单。"); }},
  });
  EXPECT_TRUE(StatusHas(u" 完成自动答录\r\n"));
  for (const Text& line : sim_->PhoneLines()) {
    EXPECT_FALSE(Contains(line, u"包邮")) << ToUtf8(line);
  }
}

TEST_F(RelayEndToEnd, ANearQuestionCarriesASuggestionThatThePhoneSendsWithOneKey) {
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] { sim_->Command(u"buyer_b: 请问包邮吗"); }),
      {"the question on the phone with the book's answer suggested",
       [this] {
         return PhoneGot(u"QQ 12345", u"[1001]buyer_b:请问包邮吗 【建议回复1001#】亲，满99包邮哦");
       },
       [this] { sim_->Command(u"phone: 1001#"); }},
      {"the suggested answer in buyer_b's conversation",
       [this] { return sim_->HasChat(u"buyer_b", kSeller, u"亲，满99包邮哦"); }},
  });
  EXPECT_TRUE(StatusHas(u" 转发建议回复给旺旺\r\n"));
  for (const Text& line : sim_->ChatLines())
    EXPECT_FALSE(Contains(line, u"1001#") && line.starts_with(u"buyer_b\t" + Text(kSeller)))
        << ToUtf8(line);
}

TEST_F(RelayEndToEnd, MailboxTextsOfThePriceToolAreForwardedAndThePhoneCanAskForOrders) {
  editors_.config.fx = u"20001";
  editors_.config.fxNick = u"me";
  const std::string ini = ToAnsi(settingsFolder_ + u"\\setup.ini");
  // What the price-change assistant writes, as it writes it: one key per profile call.
  auto write = [&ini](const char16_t* key, TextView value) {
    WritePrivateProfileStringA("option", ToAnsi(key).c_str(), ToAnsi(value).c_str(), ini.c_str());
  };
  // (The summary's closing blank is left out: a profile value loses its trailing blanks.)
  const Text orders = u"新订单:订单号+总价【1001】【88.00】客户:buyer_a 购买商品:碎花连衣裙";
  const Text result = u"改价成功，将重新发送改价后订单情况。请稍等。。。。";
  Tell({
      {"the test message on both accounts",
       [this] {
         return PhoneGot(u"QQ 12345", kTestMessage) && PhoneGot(u"飞信 20001", kTestMessage);
       }},
      FirstPassDone([this] { sim_->Command(u"phone: 改价改价"); }),
      {"the acknowledgement of the order request",
       [this] { return PhoneGot(u"飞信 20001", u"查询请求已接受，请稍后。。。"); }},
      {"the order request in tborder", [this] { return settings_->Read(u"tborder") == u"改价"; },
       [&] {
         write(u"tbmsg", orders);
         write(u"tbchage", result);
         write(u"tborder", u"发送");
       }},
      {"the order summary on the phone", [&] { return PhoneGot(u"QQ 12345", orders); }},
      {"the price result on the phone", [&] { return PhoneGot(u"飞信 20001", result); }},
      {"the three keys emptied",
       [this] {
         return settings_->Read(u"tborder").empty() && settings_->Read(u"tbmsg").empty() &&
                settings_->Read(u"tbchage").empty();
       }},
  });
  EXPECT_TRUE(StatusHas(u" 收到改价请求\r\n"));
  EXPECT_TRUE(StatusHas(u" 发送改价请求\r\n"));
  EXPECT_TRUE(StatusHas(u" 发送改价信息\r\n"));
  // The result went out before the summary: it tells the phone that a list follows.
  const auto lines = sim_->PhoneLines();
  const auto at = [&](TextView text) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (Contains(lines[i], text)) return i;
    }
    return lines.size();
  };
  EXPECT_LT(at(result), at(orders));
}

TEST_F(RelayEndToEnd, TheStatusCommandIsAnsweredOnThePhoneAndNeverReachesABuyer) {
  // 改价's copy of this folder, by the mutex it holds, stands in for the running program.
  std::optional<SingleInstance> priceTool(std::in_place, kPriceToolCopyName, folder_);
  ASSERT_TRUE(priceTool->first());
  PriceToolCopy probe(folder_);
  seams_.priceTool = &probe;
  const Text waiting = u"转发消息1条，自动答录0条；等待回复1位：[1001]buyer_a ";
  const auto report = [&]() -> std::optional<Text> {
    for (const Text& line : sim_->PhoneLines())
      if (line.starts_with(u"QQ 12345\t随身掌柜状态：转发已运行")) return line;
    return std::nullopt;
  };
  Tell({
      TestMessageArrives(),
      FirstPassDone([this] { sim_->Command(u"buyer_a: 在吗"); }),
      {"the buyer's message on the phone",
       [this] { return PhoneGot(u"QQ 12345", u"[1001]buyer_a:在吗"); },
       [this] { sim_->Command(u"phone: 状态状态"); }},
      {"the status report on the phone", [&] { return report().has_value(); }},
  });
  priceTool.reset();
  ASSERT_TRUE(report());
  // (The minutes depend on the clock: the message may have waited into the next minute.)
  EXPECT_TRUE(Contains(*report(), waiting)) << ToUtf8(*report());
  EXPECT_TRUE(report()->ends_with(u"分钟；改价正在运行" + Tag())) << ToUtf8(*report());
  EXPECT_TRUE(StatusHas(u" 发送状态信息\r\n"));
  for (const Text& line : sim_->ChatLines())
    EXPECT_FALSE(line.starts_with(Text(u"buyer_a\t") + kSeller + u"\t状态")) << ToUtf8(line);
}

}  // namespace
}  // namespace ssz

namespace ssz {
namespace {

// A chat client whose window thread is busy for 1.5 s after every text, so that each Enter
// waits behind it, and a seller who has begun an answer in a buyer's conversation.
TEST_F(RelayEndToEnd, ABusyChatClientLosesNothingAndTheSellersDraftStays) {
  simOptions_ = L"--stall-ms 1500";
  const auto message = [](char16_t buyer, int n) {
    return Text(u"buyer_") + buyer + u": " + buyer + FromUtf8(std::to_string(n));
  };
  // The forwards of a buyer's message on the phone, whatever number the walk gave its
  // conversation (forwards that waited together come in one text, one a line; the phone log
  // writes each line break as the four characters \r\n).
  const auto forwarded = [this](char16_t buyer, int n) {
    const Text forward =
        u"]buyer_" + Text(1, buyer) + u":" + Text(1, buyer) + FromUtf8(std::to_string(n));
    int count = 0;
    for (const Text& line : sim_->PhoneLines()) {
      if (!line.starts_with(u"QQ 12345\t[") || !line.ends_with(Tag())) continue;
      const Text body = line.substr(0, line.size() - Tag().size()) + u"\\r\\n";
      for (size_t at = body.find(forward + u"\\r\\n"); at != Text::npos;
           at = body.find(forward + u"\\r\\n", at + 1))
        ++count;
    }
    return count;
  };
  int looks = 0;
  // buyer_a's number, from its first message on the phone.
  const auto numberOfA = [this] {
    for (const Text& line : sim_->PhoneLines())
      if (Contains(line, u"]buyer_a:a1")) return line.substr(10, line.find(u']') - 10);
    return Text();
  };
  Tell({
      TestMessageArrives(),
      FirstPassDone([&] {
        for (int n = 1; n <= 4; ++n) {
          sim_->Command(message(u'a', n));
          sim_->Command(message(u'b', n));
        }
      }),
      {"the eight messages on the phone",
       [&] {
         for (int n = 1; n <= 4; ++n)
           if (forwarded(u'a', n) == 0 || forwarded(u'b', n) == 0) return false;
         return true;
       },
       [&] {
         sim_->Command(u"buyer_a drafts 亲，这款明天");
         sim_->Command(u"phone: " + numberOfA() + u" 在的");
       }},
      {"the reply in buyer_a's conversation",
       [this] { return sim_->HasChat(u"buyer_a", kSeller, u"在的"); }},
      // The draft goes back once the box is seen empty after the reply's Enter: looked at
      // until it shows (every second), as a seller would look at the box.
      {"the draft back in buyer_a's input box",
       [&] {
         for (const Text& line : sim_->InputLines())
           if (Contains(line, u"\tbox\tbuyer_a\t亲，这款明天\t")) return true;
         if (looks++ % 20 == 0) sim_->Command(u"buyer_a shows box");
         return false;
       }},
  });
  // Each message reached the phone once.
  for (int n = 1; n <= 4; ++n) {
    for (char16_t buyer : {u'a', u'b'}) EXPECT_EQ(forwarded(buyer, n), 1) << n;
  }
  // The reply went out alone, the draft is back in the box with the caret at its end.
  std::vector<Text> toBuyer;
  for (const Text& line : sim_->ChatLines()) {
    const Text prefix = Text(u"buyer_a\t") + kSeller + u"\t";
    if (line.starts_with(prefix)) toBuyer.push_back(line.substr(prefix.size()));
  }
  EXPECT_EQ(toBuyer, (std::vector<Text>{u"欢迎光临好运小店！", u"在的"}));
  Text box;
  for (const Text& line : sim_->InputLines())
    if (Contains(line, u"\tbox\tbuyer_a\t亲")) box = line.substr(line.find(u"\tbox\t") + 5);
  EXPECT_EQ(ToUtf8(box), ToUtf8(u"buyer_a\t亲，这款明天\t6"));
}

}  // namespace
}  // namespace ssz
