#include "base/win32/folder_watch.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/win32/win32_waiter.h"
#include "settings/settings_file.h"
#include "settings/setup_ini.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::TempPath;
using win32test::TimerWindow;

// A program folder with its setup.ini, written through the settings library (the
// platform's private-profile functions), as both programs write the mailbox.
class FolderWatchTest : public ::testing::Test {
 protected:
  FolderWatchTest() {
    CreateDirectoryW(folder_.c_str(), nullptr);
    ini_ = OpenSetupIni(Text(folder_.begin(), folder_.end()));
    ini_->Write(u"tborder", u"");
  }
  ~FolderWatchTest() override {
    ini_.reset();
    DeleteFileW((folder_ + L"\\setup.ini").c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  // Waits out the notices of earlier writes (one write may give more than one), at most 50.
  static void Drain(Win32Waiter& waiter) {
    for (int i = 0; i < 50 && waiter.WaitMsOrSettingsWrite(200); ++i) {
    }
  }

  const std::wstring folder_ = TempPath(L"folder_watch");
  std::unique_ptr<SettingsFile> ini_;
};

// relayhost's wait between passes: a write of the mailbox during the wait ends it, told as
// such, long before its minute is over; after it, a wait without a write runs its whole time.
TEST_F(FolderWatchTest, AWriteOfSetupIniEndsTheWaitAndTheNextWriteDoesAgain) {
  FolderWatch watch(folder_);
  ASSERT_NE(watch.handle(), nullptr) << "the folder cannot be watched";
  Win32Waiter waiter(&watch);
  Drain(waiter);
  EXPECT_FALSE(waiter.WaitMsOrSettingsWrite(200)) << "woken without a write";

  for (const char16_t* result : {u"改价成功", u"改价失败"}) {
    // The write comes from a timer's tick inside the wait.
    bool written = false;
    TimerWindow timer(50, [&] {
      if (!written) written = ini_->Write(u"tbchage", result);
    });
    EXPECT_TRUE(waiter.WaitMsOrSettingsWrite(60000)) << "the write did not end the wait";
    EXPECT_TRUE(written);
    EXPECT_EQ(ini_->Read(u"tbchage"), result);
    Drain(waiter);
  }
  // A write between two waits (during a pass) ends the next wait at once.
  ini_->Write(u"tbmsg", u"新订单:");
  EXPECT_TRUE(waiter.WaitMsOrSettingsWrite(60000));
  // A plain WaitMs is not ended by a write.
  Win32Waiter plain;
  EXPECT_FALSE(plain.WaitMsOrSettingsWrite(100));
}

// 改价's window is told from a thread of its own when relayhost writes the mailbox.
TEST_F(FolderWatchTest, TheNotifierCallsAfterEachWrite) {
  UniqueHandle called(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(called);
  FolderWriteNotifier notifier(folder_, [&] { SetEvent(called.get()); });
  for (const char16_t* request : {u"改价 1001 -10", u"改价 1002 +5"}) {
    ini_->Write(u"tbchage", request);
    EXPECT_EQ(WaitForSingleObject(called.get(), 60000), WAIT_OBJECT_0) << ToUtf8(request);
  }
}

}  // namespace
}  // namespace ssz
