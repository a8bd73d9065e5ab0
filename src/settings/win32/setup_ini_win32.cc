// On Windows, setup.ini goes through the platform's private-profile functions.
#include "settings/file_text_files.h"
#include "settings/ini_settings_file.h"
#include "settings/setup_ini.h"
#include "settings/win32/win32_profile.h"

namespace ssz {

std::unique_ptr<IniSettingsFile> OpenSetupIni(TextView programFolder) {
  return std::make_unique<IniSettingsFile>(std::make_unique<Win32Profile>(),
                                           Text(programFolder) + u"\\setup.ini");
}

std::unique_ptr<TextFiles> OpenCurrentFolderFiles() { return std::make_unique<FileTextFiles>(); }

}  // namespace ssz
