#include <gtest/gtest.h>

#include "../support/setup_ini_writers.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

// relayhost (mailbox, once a pass), 改价 (its keys) and the wizard (every keystroke) write
// setup.ini from different processes: through the settings library no write is undone and
// no other key is lost.
TEST(SetupIniWriters, TwoProcessesWritingAtOnceLoseNothing) {
  const std::wstring folder = win32test::TestFolder();
  const std::string writer = std::string(folder.begin(), folder.end()) + "setup_ini_writer.exe";
  const two_writers::Figures f = two_writers::RunBoth(writer, /*library=*/true, 1500);
  ASSERT_TRUE(f.started);
  EXPECT_EQ(f.undone, 0);
  EXPECT_EQ(f.lost, 0);
  EXPECT_EQ(f.wrongLast, 0);
}

}  // namespace
}  // namespace ssz
