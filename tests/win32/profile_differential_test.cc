// The portable private-profile functions against the platform's own, on the same files.
#include <gtest/gtest.h>
#include <windows.h>

#include "../support/profile_cases.h"
#include "base/file_path.h"
#include "settings/portable_profile.h"
#include "settings/win32/win32_profile.h"

namespace ssz {
namespace {

using testing::FreshFolder;
using testing::ProfileCases;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// What one run of a case leaves behind: the values read, in the case's order, and the file's bytes
// at the end.
struct Outcome {
  std::vector<Text> reads;
  std::string bytes;
};

// The profile is taken by its PrivateProfile base so one sequence drives both implementations. All
// writes go to the section "option" before any read, so the reads see the written values.
Outcome RunCase(PrivateProfile& profile, const testing::ProfileCase& c,
                const std::filesystem::path& folder) {
  const auto file = folder / ToPath(c.fileName);
  // The case's contents are stored as ANSI bytes, the encoding both profiles read. A case without
  // contents writes no file here.
  if (c.file) WriteFileBytes(file, ToAnsi(*c.file));
  Outcome out;
  for (const auto& w : c.writes) WriteIniValue(profile, u"option", w.key, w.value, PathText(file));
  for (const auto& r : c.reads)
    out.reads.push_back(ReadIniValue(profile, r.section, r.key, PathText(file)));
  out.bytes = ReadFileBytes(file);
  return out;
}

TEST(ProfileDifferential, PortableAgreesWithThePlatform) {
  for (const auto& c : ProfileCases()) {
    SCOPED_TRACE(c.name);
    Win32Profile platform;
    PortableProfile portable;
    // Separate fresh folders keep either run from seeing the other's file.
    const Outcome expected = RunCase(platform, c, FreshFolder("platform"));
    const Outcome actual = RunCase(portable, c, FreshFolder("portable"));
    ASSERT_EQ(expected.reads.size(), c.reads.size());
    for (size_t i = 0; i < c.reads.size(); ++i) {
      // The platform is held to the case's expected value as well, so a wrong expectation fails
      // here instead of passing for both implementations.
      EXPECT_EQ(expected.reads[i], c.reads[i].expected)
          << "platform, key " << ToUtf8(c.reads[i].key);
      EXPECT_EQ(actual.reads[i], expected.reads[i]) << "portable, key " << ToUtf8(c.reads[i].key);
    }
    // A case with no writes leaves the file as the case wrote it, so only cases with writes
    // compare bytes.
    if (!c.writes.empty()) {
      EXPECT_EQ(actual.bytes, expected.bytes);
    }
  }
}

TEST(ProfileDifferential, HiddenAttributeHidesTheFileFromTheReader) {
  const auto folder = FreshFolder("hidden_attribute");
  const auto file = folder / "setup.ini";
  WriteFileBytes(file, "[option]\r\nQQ=1\r\n");
  Win32Profile platform;
  EXPECT_EQ(ReadIniValue(platform, u"option", u"QQ", PathText(file)), u"1");
  ASSERT_TRUE(SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_HIDDEN));
  // Once the file is hidden, the platform's reader gives the empty text, as for a missing key.
  EXPECT_EQ(ReadIniValue(platform, u"option", u"QQ", PathText(file)), u"");
  SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace ssz
