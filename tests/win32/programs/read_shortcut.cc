// Prints what a shortcut (.lnk) starts, one field a line in UTF-8, as the shell reads it:
//   read_shortcut LINK
// target path, arguments, working folder, icon path, icon index. Exit code 1 when the file
// is no shortcut.
#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "base/text.h"
#include "base/win32/scoped.h"

namespace {

void PrintLine(const wchar_t* text) {
  const std::wstring wide(text);
  const std::string line = ssz::ToUtf8(ssz::Text(wide.begin(), wide.end())) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 2) return 2;
  const std::wstring path = argv[1];
  LocalFree(argv);
  if (FAILED(CoInitialize(nullptr))) return 1;
  int result = 1;
  {
    ssz::ComPtr<IShellLinkW> link;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   link.put_void()))) {
      auto file = link.Query<IPersistFile>(IID_IPersistFile);
      if (file && SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH] = {}, arguments[1024] = {}, folder[MAX_PATH] = {},
                icon[MAX_PATH] = {};
        int iconIndex = 0;
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetArguments(arguments, 1024);
        link->GetWorkingDirectory(folder, MAX_PATH);
        link->GetIconLocation(icon, MAX_PATH, &iconIndex);
        for (const wchar_t* field : {target, arguments, folder, icon}) PrintLine(field);
        PrintLine(std::to_wstring(iconIndex).c_str());
        result = 0;
      }
    }
  }
  CoUninitialize();
  return result;
}
