#include "ui/startup_settings.h"

#include <charconv>
#include <optional>
#include <string>

#include "settings/books.h"
#include "settings/line_breaks.h"

namespace ssz {

namespace {

// Text boxes: a non-empty value changes the box, whose change handler writes it back.
void LoadText(SettingsFile& ini, const char16_t* key, Text& box, bool multiLine) {
  const Text stored = ini.Read(key);
  if (stored.empty()) return;
  box = multiLine ? DecodeLineBreaks(stored) : stored;
  ini.Write(key, multiLine ? EncodeLineBreaks(box) : box);
}

// "0", "1", "2" ... as an option index below `count`; -1 for anything else.
int OptionIndex(const Text& value, int count) {
  if (value.size() != 1 || value[0] < u'0' || value[0] >= u'0' + count) return -1;
  return value[0] - u'0';
}

// Check boxes: only "1" ticks the box (whose click handler writes "1" back).
void LoadCheck(SettingsFile& ini, const char16_t* key, bool& box) {
  if (ini.Read(key) != u"1") return;
  box = true;
  ini.Write(key, u"1");
}

// An ASCII number of the whole text ("0.6", "10"); nothing for anything else.
template <typename Number>
std::optional<Number> NumberOf(const Text& value) {
  std::string ascii;
  for (const char16_t c : value) {
    if (c > 0x7f) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  Number number{};
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size())
    return std::nullopt;
  return number;
}

// suggest: a score from 0 to 1 ("off" and 0 turn suggestions off); anything else keeps the
// default.
void LoadSuggestBound(SettingsFile& ini, double& bound) {
  const Text value = ini.Read(u"suggest");
  if (value == u"off") {
    bound = 0;
  } else if (const auto number = NumberOf<double>(value); number && *number >= 0 && *number <= 1) {
    bound = *number;
  }
}

// remind: whole minutes, at most a day; anything else keeps reminders off.
void LoadRemindMinutes(SettingsFile& ini, int& minutes) {
  if (const auto number = NumberOf<int>(ini.Read(u"remind"));
      number && *number >= 0 && *number <= 1440)
    minutes = *number;
}

}  // namespace

void ClearExchangeKeys(SettingsFile& ini) {
  for (const char16_t* key : {u"tborder", u"tbmsg", u"tbchage"}) ini.Write(key, u"");
}

void LoadStartupSettings(SettingsFile& ini, TextFiles& files, LiveSettings& live) {
  RelayConfig& c = live.config;
  LoadText(ini, u"QQ", c.qq, false);
  LoadText(ini, u"QQnick", c.qqNick, false);
  LoadText(ini, u"FX", c.fx, false);
  LoadText(ini, u"FXnick", c.fxNick, false);
  LoadText(ini, u"hello_1", c.hello1, true);
  LoadText(ini, u"hello_2", c.hello2, true);
  if (const int timeout = OptionIndex(ini.Read(u"feixin"), 3); timeout >= 0) {
    c.timeoutOption = timeout;
    ini.Write(u"feixin", Text(1, static_cast<char16_t>(u'0' + timeout)));
  }
  LoadCheck(ini, u"Check_closew", c.closeOnTimeout);
  LoadText(ini, u"outtime", c.outtime, true);
  LoadCheck(ini, u"guestlist", c.guestlist);
  LoadSuggestBound(ini, c.suggestBound);
  LoadRemindMinutes(ini, c.remindMinutes);

  c.qalist = LoadBook(files, kAnswerBook);
  c.s2long = LoadBook(files, kPhraseBook);

  ClearExchangeKeys(ini);

  // Option2(2) is the group's caption: selecting it selects "数字".
  if (const int language = OptionIndex(ini.Read(u"Language"), 3); language >= 0) {
    live.language = language == 2 ? 0 : language;
    ini.Write(u"Language", live.language == 1 ? u"1" : u"0");
  }
  c.chineseIds = live.language == 1;
}

}  // namespace ssz
