// Section "option" of setup.ini: the one settings file both programs share.
#pragma once

#include "base/text.h"

namespace ssz {

class SettingsFile {
 public:
  virtual ~SettingsFile() = default;
  // ReadIniValue("option", key, setup.ini): empty when the file or the key is missing.
  virtual Text Read(TextView key) = 0;
  // One private-profile write of one key; false when the file could not be written.
  virtual bool Write(TextView key, TextView value) = 0;
};

}  // namespace ssz
