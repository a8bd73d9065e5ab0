// Which settings of setup.ini are set, for the diagnostic log: a text's length, never the
// text (numbers, nicknames and greetings are the seller's own); a choice's digit.
#pragma once

#include <initializer_list>
#include <string>

#include "settings/settings_file.h"

namespace ssz {

struct SettingKey {
  TextView name;
  bool choice = false;  // an option index or a check box state ("0", "1", "2")
};

// "setup.ini: QQ 9 characters, FX not set, feixin 2, ..." in the order of `keys`.
std::string SettingsSummary(SettingsFile& settings, std::initializer_list<SettingKey> keys);

// The keys relayhost loads at its start.
inline constexpr std::initializer_list<SettingKey> kRelayhostSettingKeys = {{u"QQ"},
                                                                            {u"QQnick"},
                                                                            {u"FX"},
                                                                            {u"FXnick"},
                                                                            {u"hello_1"},
                                                                            {u"hello_2"},
                                                                            {u"feixin", true},
                                                                            {u"Check_closew", true},
                                                                            {u"outtime"},
                                                                            {u"guestlist", true},
                                                                            {u"Language", true}};

}  // namespace ssz
