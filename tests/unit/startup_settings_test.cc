#include "ui/startup_settings.h"

#include <gtest/gtest.h>

#include "bgwin_fakes.h"

namespace ssz {
namespace {

using testing::FakeSettings;
using testing::FakeTextFiles;
using Strings = std::vector<std::string>;

// The reads in the order the window's load fills its controls.
Strings Reads(const FakeSettings& ini) {
  Strings out;
  for (const auto& line : ini.log)
    if (line[0] == 'R') out.push_back(line.substr(2));
  return out;
}

TEST(StartupSettings, FillsEveryControlInOrderAndClearsTheMailbox) {
  FakeSettings ini;
  ini.values = {{u"QQ", u"12345"},
                {u"QQnick", u"shop"},
                {u"FX", u"20001"},
                {u"FXnick", u"me"},
                {u"hello_1", u"亲，您好\\n欢迎光临"},
                {u"hello_2", u"满99包邮"},
                {u"feixin", u"1"},
                {u"Check_closew", u"1"},
                {u"outtime", u"稍等"},
                {u"guestlist", u"1"},
                {u"Language", u"1"},
                {u"tborder", u"发送"},
                {u"tbmsg", u"x"},
                {u"tbchage", u"y"}};
  FakeTextFiles files;
  files.files[u"旺旺客服机器人.txt"] = u"包邮吗----满99包邮\r\n";
  files.files[u"自设短语.txt"] = u"hi----您好\r\n";
  LiveSettings live;
  LoadStartupSettings(ini, files, live);

  EXPECT_EQ(Reads(ini),
            (Strings{"QQ", "QQnick", "FX", "FXnick", "hello_1", "hello_2", "feixin", "Check_closew",
                     "outtime", "guestlist", "suggest", "remind", "Language"}));
  // The mailbox is written empty after the books and before Language is read.
  const auto at = [&](const std::string& line) {
    return std::find(ini.log.begin(), ini.log.end(), line) - ini.log.begin();
  };
  EXPECT_LT(at("R guestlist"), at("W tborder="));
  EXPECT_LT(at("W tborder="), at("W tbmsg="));
  EXPECT_LT(at("W tbmsg="), at("W tbchage="));
  EXPECT_LT(at("W tbchage="), at("R Language"));
  EXPECT_TRUE(ini.values[u"tborder"].empty() && ini.values[u"tbmsg"].empty() &&
              ini.values[u"tbchage"].empty());

  const RelayConfig& c = live.config;
  EXPECT_EQ(c.qq, u"12345");
  EXPECT_EQ(c.qqNick, u"shop");
  EXPECT_EQ(c.fx, u"20001");
  EXPECT_EQ(c.fxNick, u"me");
  EXPECT_EQ(c.hello1, u"亲，您好\r\n欢迎光临");  // stored line breaks come back
  EXPECT_EQ(c.hello2, u"满99包邮");
  EXPECT_EQ(c.timeoutOption, 1);
  EXPECT_TRUE(c.closeOnTimeout);
  EXPECT_EQ(c.outtime, u"稍等");
  EXPECT_TRUE(c.guestlist);
  EXPECT_EQ(live.language, 1);
  EXPECT_TRUE(c.chineseIds);
  EXPECT_EQ(c.qalist, u"包邮吗----满99包邮\r\n");
  EXPECT_EQ(c.s2long, u"hi----您好\r\n");
  // Values written back keep their stored form.
  EXPECT_EQ(ini.values[u"hello_1"], u"亲，您好\\n欢迎光临");
}

// Values that are missing, empty or unusable leave their controls in the design state.
TEST(StartupSettings, MissingOrUnusableValuesKeepTheDesignState) {
  struct Case {
    const char16_t* feixin;  // nullptr: the key is missing (as all are without a file)
    int timeoutOption;
    const char16_t* check;
    bool ticked;
    const char16_t* language;
    int languageOption;
    const char16_t* languageWritten;  // nullptr: not written back
  };
  const Case cases[] = {
      {nullptr, 2, nullptr, false, nullptr, -1, nullptr},  // no setup.ini at all
      {u"0", 0, u"1", true, u"0", 0, u"0"},
      {u"2", 2, u"0", false, u"2", 0, u"0"},  // the group's caption selects "数字"
      {u"3", 2, u"2", false, u"x", -1, nullptr},
      {u"10", 2, u" 1", false, u"", -1, nullptr},
      {u"-1", 2, u"", false, u"11", -1, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.feixin ? ToUtf8(k.feixin) : "no file");
    FakeSettings ini;
    for (const auto& [key, value] :
         {std::pair{u"feixin", k.feixin}, std::pair{u"guestlist", k.check},
          std::pair{u"Language", k.language}})
      if (value) ini.values[key] = value;
    const size_t present = ini.values.size();
    FakeTextFiles files;
    LiveSettings live;
    LoadStartupSettings(ini, files, live);
    const RelayConfig& c = live.config;
    EXPECT_EQ(c.timeoutOption, k.timeoutOption);
    EXPECT_EQ(c.guestlist, k.ticked);
    EXPECT_FALSE(c.closeOnTimeout);
    EXPECT_EQ(live.language, k.languageOption);
    EXPECT_EQ(c.chineseIds, k.languageOption == 1);
    EXPECT_TRUE(c.qq.empty() && c.fx.empty() && c.hello1.empty() && c.outtime.empty());
    EXPECT_TRUE(c.qalist.empty() && c.s2long.empty());
    // Nothing is written but the mailbox and the values read back.
    EXPECT_EQ(ini.values.size(), present + 3);
    const char16_t* language = k.languageWritten ? k.languageWritten : k.language;
    EXPECT_EQ(ini.values[u"Language"], language ? Text(language) : Text());
  }
}

// The answer book's suggestions and the reminder of a waiting buyer: keys without an editor,
// read as they stand and never written.
TEST(StartupSettings, SuggestionBoundAndReminderMinutesTakeUsableValuesOnly) {
  struct Case {
    const char16_t* suggest;  // nullptr: missing
    double bound;
    const char16_t* remind;
    int minutes;
  };
  const Case cases[] = {
      {nullptr, 0.5, nullptr, 0}, {u"0.6", 0.6, u"10", 10},  {u"off", 0, u"0", 0},
      {u"0", 0, u"1440", 1440},   {u"1.5", 0.5, u"1441", 0}, {u"-0.1", 0.5, u"-5", 0},
      {u"０.6", 0.5, u"１0", 0},  {u" 0.6", 0.5, u"10 ", 0}, {u"OFF", 0.5, u"ten", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.suggest ? ToUtf8(k.suggest) : "missing");
    FakeSettings ini;
    if (k.suggest) ini.values[u"suggest"] = k.suggest;
    if (k.remind) ini.values[u"remind"] = k.remind;
    FakeTextFiles files;
    LiveSettings live;
    LoadStartupSettings(ini, files, live);
    EXPECT_DOUBLE_EQ(live.config.suggestBound, k.bound);
    EXPECT_EQ(live.config.remindMinutes, k.minutes);
    EXPECT_EQ(ini.values.count(u"suggest"), k.suggest ? 1u : 0u);
  }
}

}  // namespace
}  // namespace ssz
