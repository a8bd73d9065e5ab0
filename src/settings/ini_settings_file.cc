/*
 * Reads and writes keys of section "option" through the profile, calling the notifier only at the
 * first failed write.
 */
#include "settings/ini_settings_file.h"

namespace ssz {

namespace {
constexpr TextView kSection = u"option";
}

Text IniSettingsFile::Read(TextView key) { return ReadIniValue(*profile_, kSection, key, path_); }

bool IniSettingsFile::Write(TextView key, TextView value) {
  const bool written = WriteIniValue(*profile_, kSection, key, value, path_);
  if (!written && !failureReported_) {
    failureReported_ = true;
    if (notify_) notify_();
  }
  return written;
}

}  // namespace ssz
