// The settings as the order cycle uses them while it runs away from the window's thread: once
// the window closes the gate, the cycle's writes are dropped, so nothing the cycle still does
// can follow the closing's clearing of the mailbox keys.
#pragma once

#include <functional>
#include <mutex>

#include "settings/settings_file.h"

namespace ssz {

class SettingsGate : public SettingsFile {
 public:
  explicit SettingsGate(SettingsFile& file) : file_(file) {}

  Text Read(TextView key) override;
  // Written while the gate is open; dropped (false) once it is shut.
  bool Write(TextView key, TextView value) override;

  // Runs `last` on the file itself, after any write in progress and before any other, and
  // shuts the gate: no write through the gate comes after them.
  void Shut(const std::function<void(SettingsFile&)>& last);

 private:
  SettingsFile& file_;
  std::mutex mutex_;
  bool shut_ = false;
};

}  // namespace ssz
