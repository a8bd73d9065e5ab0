#include "pricetool/settings_gate.h"

namespace ssz {

Text SettingsGate::Read(TextView key) { return file_.Read(key); }

bool SettingsGate::Write(TextView key, TextView value) {
  const std::lock_guard<std::mutex> hold(mutex_);
  return !shut_ && file_.Write(key, value);
}

void SettingsGate::Shut(const std::function<void(SettingsFile&)>& last) {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (!shut_ && last) last(file_);
  shut_ = true;
}

}  // namespace ssz
