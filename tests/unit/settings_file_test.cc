#include <gtest/gtest.h>

#include <cstring>

#include "../support/profile_cases.h"
#include "base/file_path.h"
#include "settings/ini_settings_file.h"
#include "settings/portable_profile.h"
#include "settings/setup_ini.h"

namespace ssz {
namespace {

using testing::FreshFolder;
using testing::ProfileCases;

TEST(PortableProfile, FollowsThePrivateProfileRules) {
  const auto folder = FreshFolder("portable_profile");
  for (const auto& c : ProfileCases()) {
    SCOPED_TRACE(c.name);
    const auto file = folder / ToPath(c.fileName);
    std::filesystem::remove(file);
    if (c.file) testing::WriteFileBytes(file, ToAnsi(*c.file));
    PortableProfile profile;
    for (const auto& w : c.writes)
      EXPECT_TRUE(WriteIniValue(profile, u"option", w.key, w.value, PathText(file)));
    for (const auto& r : c.reads)
      EXPECT_EQ(ReadIniValue(profile, r.section, r.key, PathText(file)), r.expected)
          << ToUtf8(r.key);
    if (c.after) {
      EXPECT_EQ(testing::ReadFileBytes(file), ToAnsi(*c.after));
    }
  }
}

// Records the call and answers with fixed bytes, to pin the reading steps themselves.
class CannedProfile : public PrivateProfile {
 public:
  CannedProfile(std::optional<uint64_t> length, std::string answer, uint32_t count)
      : length_(length), answer_(std::move(answer)), count_(count) {}
  std::optional<uint64_t> NormalFileLength(TextView) override { return length_; }
  uint32_t GetString(const std::string&, const std::string&, char* buffer, uint32_t size,
                     TextView) override {
    sizeGiven = size;
    std::memcpy(buffer, answer_.data(), std::min<size_t>(answer_.size(), size));
    return count_;
  }
  bool WriteString(const std::string&, const std::string&, const std::string&, TextView) override {
    return false;
  }
  uint32_t sizeGiven = 12345;

 private:
  std::optional<uint64_t> length_;
  std::string answer_;
  uint32_t count_;
};

TEST(ReadIniValue, CutsTheBytesAtTheCountThenDecodesAndDropsNuls) {
  // A buffer as long as the file, offered as one byte shorter.
  CannedProfile chinese(40, ToAnsi(u"你好ab"), 6);
  EXPECT_EQ(ReadIniValue(chinese, u"option", u"k", u"f"), u"你好ab");
  EXPECT_EQ(chinese.sizeGiven, 39u);

  // The count cuts: bytes after it are not part of the value.
  CannedProfile cut(40, ToAnsi(u"你好ab"), 4);
  EXPECT_EQ(ReadIniValue(cut, u"option", u"k", u"f"), u"你好");

  // A count of 1 or 0 decodes the whole buffer; its NULs are removed.
  CannedProfile one(10, "1", 1);
  EXPECT_EQ(ReadIniValue(one, u"option", u"k", u"f"), u"1");
  CannedProfile none(10, "", 0);
  EXPECT_EQ(ReadIniValue(none, u"option", u"k", u"f"), u"");

  // No normal file: nothing is read at all.
  CannedProfile missing(std::nullopt, "x", 1);
  EXPECT_EQ(ReadIniValue(missing, u"option", u"k", u"f"), u"");
  EXPECT_EQ(missing.sizeGiven, 12345u);
}

TEST(IniSettingsFile, TellsTheSellerOncePerRunWhenTheFileCannotBeWritten) {
  const auto folder = FreshFolder("unwritable");
  // A folder where the file should be: every write fails.
  std::filesystem::create_directories(folder / "setup.ini");
  auto ini = OpenSetupIni(PathText(folder));
  int told = 0;
  ini->OnFirstWriteFailure([&] { ++told; });
  EXPECT_FALSE(ini->Write(u"QQ", u"1"));
  EXPECT_FALSE(ini->Write(u"QQ", u"12"));
  EXPECT_EQ(told, 1);
}

TEST(IniSettingsFile, WritesAndReadsSectionOptionOfSetupIni) {
  const auto folder = FreshFolder("setup_ini");
  auto settings = OpenSetupIni(PathText(folder));
  EXPECT_EQ(settings->Read(u"QQ"), u"");
  EXPECT_TRUE(settings->Write(u"QQ", u"12345"));
  EXPECT_TRUE(settings->Write(u"QQ", u""));
  EXPECT_EQ(settings->Read(u"QQ"), u"");
  EXPECT_EQ(testing::ReadFileBytes(folder / "setup.ini"), "[option]\r\nQQ=\r\n");
}

}  // namespace
}  // namespace ssz
