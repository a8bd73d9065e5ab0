/*
 * Builds the diagnostic line for setup.ini, reading each key through SettingsFile in the order
 * given: a choice holding one digit shows that digit, other set values only their length.
 */
#include "settings/settings_summary.h"

namespace ssz {

std::string SettingsSummary(SettingsFile& settings, std::initializer_list<SettingKey> keys) {
  std::string text = "setup.ini:";
  const char* separator = " ";
  for (const SettingKey& key : keys) {
    const Text value = settings.Read(key.name);
    text += separator;
    text += ToUtf8(key.name);
    if (value.empty()) {
      text += " not set";
    } else if (key.choice && value.size() == 1 && value[0] >= u'0' && value[0] <= u'9') {
      text += " " + ToUtf8(value);
    } else {
      // value.size() counts char16_t units, so a four-character Chinese nickname reports "4
      // characters".
      text +=
          " " + std::to_string(value.size()) + (value.size() == 1 ? " character" : " characters");
    }
    separator = ", ";
  }
  return text;
}

}  // namespace ssz
