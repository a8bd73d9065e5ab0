// One forwarding relayhost per PC: the claim a copy holds while it forwards, what a copy of
// any other folder learns of it (the folder to name, the window to bring forward), and that
// it ends with its holder.
#include "base/win32/forwarding_claim.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace ssz {
namespace {

TEST(ForwardingClaim, WhileOneCopyForwardsEveryOtherLearnsItsFolderAndWindowAndDoesNot) {
  // A long folder with blanks and Chinese, as a seller's may be.
  const std::wstring folder = L"C:\\Program Files\\随身掌柜 旧版\\" + std::wstring(200, L'x');
  const std::wstring other = L"D:\\店铺二\\随身掌柜";
  HWND window = CreateWindowExW(0, L"STATIC", L"forwarding copy", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(window);
  {
    const ForwardingClaim first(folder, window);
    ASSERT_TRUE(first.held());
    for (const std::wstring& later : {other, folder}) {  // another folder, or the same one
      const ForwardingClaim second(later, nullptr);
      EXPECT_FALSE(second.held());
      EXPECT_EQ(second.otherFolder(), folder);
      EXPECT_EQ(second.otherWindow(), window);
    }
    // A refused claim leaves the holder's claim as it was.
    const ForwardingClaim third(other, nullptr);
    EXPECT_FALSE(third.held());
    EXPECT_EQ(third.otherFolder(), folder);
  }
  // The holder stopped forwarding: the next copy may.
  const ForwardingClaim next(other, nullptr);
  EXPECT_TRUE(next.held());
  EXPECT_TRUE(next.otherFolder().empty());
  EXPECT_EQ(ForwardingClaim(folder, window).otherFolder(), other);
  DestroyWindow(window);
}

}  // namespace
}  // namespace ssz
