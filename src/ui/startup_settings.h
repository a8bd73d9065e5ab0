// Start-up of the main window: the settings of setup.ini and the two books become the
// window's live values, in the order the window's load fills its editors.
#pragma once

#include "relay/relay_config.h"
#include "settings/settings_file.h"
#include "settings/text_files.h"

namespace ssz {

// The live values of the window's editors, check boxes and option buttons.
struct LiveSettings {
  RelayConfig config;
  int language = -1;  // Option2: -1 none selected, 0 "数字", 1 "中文"
};

// Fills `live` from the file and the books: QQ, QQnick, FX, FXnick, hello_1, hello_2,
// feixin, Check_closew, outtime, guestlist; the answer book, then the phrase book; writes
// the three mailbox keys empty; then Language. A value that is empty or unusable leaves the
// control in its design state. A filled control writes its value back, as its own change
// handler would (Language "2" selects "数字" and is written back as "0").
void LoadStartupSettings(SettingsFile& ini, TextFiles& files, LiveSettings& live);

// The three mailbox keys between relayhost and 改价, written empty.
void ClearExchangeKeys(SettingsFile& ini);

}  // namespace ssz
