// setup.ini and the text files, over the platform's own functions.
#pragma once

#include <memory>

#include "settings/ini_settings_file.h"
#include "settings/text_files.h"

namespace ssz {

// Section "option" of `programFolder` + "\setup.ini" (Win32: the private-profile functions;
// natively: the portable reader and writer that follows the same rules).
std::unique_ptr<IniSettingsFile> OpenSetupIni(TextView programFolder);

// Text files named without a folder, in the process's current folder (the books, the
// visitor log), in the ANSI code page.
std::unique_ptr<TextFiles> OpenCurrentFolderFiles();

}  // namespace ssz
