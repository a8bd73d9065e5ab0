// The shipped programs carry their version information and their manifest: read back from
// the package's copies of relayhost.exe and 改价.exe as Windows reads them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::TestFolder;

// TestFolder ends in a separator, and the package folder sits beside it.
std::wstring Packaged(const wchar_t* file) {
  return TestFolder() + L"..\\package\\随身掌柜\\" + file;
}

// A value of the version information's zh-CN Unicode block, in UTF-8; "" when missing.
std::string VersionValue(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return "";
  const auto* text = static_cast<const char16_t*>(value);
  // The length counts the terminating null, so "随身掌柜" comes back with a length of 5 and 4
  // characters are kept.
  return ToUtf8(Text(text, text + length - 1));
}

std::string Manifest(const std::wstring& program) {
  // Loaded as a data file, the program's code is not run; the module serves only as a source of
  // resources.
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "";
  std::string text;
  // Type 24 is RT_MANIFEST and id 1 is the manifest the loader reads for a program. The text stays
  // "" when either is absent.
  if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    if (HGLOBAL loaded = LoadResource(module, found))
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
  }
  // The locked resource is readable only while the module is loaded, which is why it is copied
  // into text before this.
  FreeLibrary(module);
  return text;
}

TEST(ProgramInfo, BothProgramsCarryTheirVersionInformationAndManifest) {
  const struct {
    const wchar_t* file;
    const char* description;
  } programs[] = {
      {L"relayhost.exe", "随身掌柜 - 旺旺消息转发到手机"},
      {L"改价.exe", "随身掌柜 - 淘宝改价助手"},
  };
  for (const auto& program : programs) {
    const std::wstring path = Packaged(program.file);
    SCOPED_TRACE(ToUtf8(Text(path.begin(), path.end())));
    // GetFileVersionInfoSizeW sets this to zero, and nothing reads it.
    DWORD ignored = 0;
    // Zero means the file has no version resource or could not be read.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    EXPECT_EQ(VersionValue(info, L"ProductName"), "随身掌柜");
    EXPECT_EQ(VersionValue(info, L"FileDescription"), program.description);
    EXPECT_EQ(VersionValue(info, L"ProductVersion"), SSZ_VERSION);
    EXPECT_EQ(VersionValue(info, L"FileVersion"), SSZ_VERSION);
    EXPECT_EQ(VersionValue(info, L"CompanyName"), SSZ_PUBLISHER);
    EXPECT_EQ(VersionValue(info, L"OriginalFilename"),
              ToUtf8(Text(program.file, program.file + wcslen(program.file))));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Only three parts are built, so the low word of dwFileVersionLS is not checked. For example,
    // 0x00010002 and 0x00030000 give "1.2.3".
    const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, SSZ_VERSION);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const std::string manifest = Manifest(path);
    // asInvoker asks for no elevation, and the dpiAware element must read true.
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
    // Each of these four identifiers must appear verbatim in the manifest.
    for (const char* windows :
         {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
      EXPECT_NE(manifest.find(windows), std::string::npos) << windows;
    }
  }
}

}  // namespace
}  // namespace ssz
