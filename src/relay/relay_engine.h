// startsend: the relay loop, run from the main window until a stop test holds.
#pragma once

#include "base/clock.h"
#include "base/settings_write_wait.h"
#include "chatclient/chat_client.h"
#include "relay/relay_config.h"
#include "relay/status_log.h"
#include "settings/settings_file.h"
#include "settings/text_files.h"

namespace ssz {

// Whether the price-change assistant 改价 is running (the phone's status command tells).
class PriceToolProbe {
 public:
  virtual ~PriceToolProbe() = default;
  virtual bool Running() const = 0;
};

// What the loop needs of the main window and the desktop.
class RelayHost {
 public:
  virtual ~RelayHost() = default;
  // The forwarding flag `Running`, read at the start of every pass.
  virtual bool Running() const = 0;
  // Ends forwarding on the window: home hot spot visible, unlock sound, Running = 0, menu.
  virtual void GoHome() = 0;
  // A modal message box with one OK button and the program's title.
  virtual void ShowMessage(TextView text) = 0;
  // Starts a fixed command line of the program in a minimized window; false on failure.
  virtual bool StartProgram(TextView commandLine) = 0;
};

struct RelaySeams {
  ChatClient& chat;
  Waiter& waiter;
  Clock& clock;
  SettingsFile& settings;   // setup.ini, for the mailbox keys
  TextFiles& files;         // the visitor log
  TextFiles& programFiles;  // the program folder, beside setup.ini: the command journal
  const RelayConfigSource& config;
  RelayHost& host;
  StatusLog& status;
  const PriceToolProbe* priceTool = nullptr;  // none: the status command does not tell
  // Ends the wait between passes when setup.ini is written; none: it lasts its 3 s.
  SettingsWriteWait* settingsWrites = nullptr;
};

// Runs the relay loop; returns after the loop ended and host.GoHome() ran.
void startsend(RelaySeams& seams);

}  // namespace ssz
