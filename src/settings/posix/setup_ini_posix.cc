// Natively, setup.ini is read and written by the portable private-profile functions.
#include "base/file_path.h"
#include "settings/file_text_files.h"
#include "settings/ini_settings_file.h"
#include "settings/portable_profile.h"
#include "settings/setup_ini.h"

namespace ssz {

std::unique_ptr<IniSettingsFile> OpenSetupIni(TextView programFolder) {
  return std::make_unique<IniSettingsFile>(
      std::make_unique<PortableProfile>(),
      Text(programFolder) + Text(kFolderSeparator) + u"setup.ini");
}

std::unique_ptr<TextFiles> OpenCurrentFolderFiles() { return std::make_unique<FileTextFiles>(); }

}  // namespace ssz
