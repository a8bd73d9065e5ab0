// The move-only owners free a Win32 resource exactly once, whoever holds it last.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "base/win32/gdi_objects.h"
#include "base/win32/scoped.h"

namespace ssz {
namespace {

// GetHandleInformation fails on a handle that has been closed, so it tells whether the event still
// exists.
bool IsOpen(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != 0;
}

// GetObjectType gives 0 for a handle that is not a GDI object, including one already deleted.
bool IsGdiObject(HGDIOBJ h) { return GetObjectType(h) != 0; }

TEST(ResourceOwners, AKernelHandleIsClosedOnceByItsLastOwner) {
  UniqueHandle first(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const HANDLE h = first.get();
  ASSERT_TRUE(first);
  UniqueHandle second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), h);
  {
    UniqueHandle third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(h));
  }
  // third was the last owner and closed the handle at the end of its scope. first and second held
  // nothing by then, so the handle was not closed twice.
  EXPECT_FALSE(IsOpen(h));
}

TEST(ResourceOwners, ResetClosesTheOldHandleAndReleaseHandsItOver) {
  UniqueHandle owner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const HANDLE old = owner.get();
  owner.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_FALSE(IsOpen(old));
  // release gives up ownership without closing, so the later reset() leaves kept open and the test
  // must close it itself.
  const HANDLE kept = owner.release();
  EXPECT_FALSE(owner);
  owner.reset();
  EXPECT_TRUE(IsOpen(kept));
  CloseHandle(kept);
}

TEST(ResourceOwners, AFailedOpenHoldsNothing) {
  const UniqueHandle missing(CreateFileW(L"Z:\\no such folder\\no such file", GENERIC_READ, 0,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
  // A failed CreateFileW gives INVALID_HANDLE_VALUE, not null. The owner keeps that value yet
  // still tests false.
  EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(missing);
}

TEST(ResourceOwners, AGdiObjectIsDeletedByItsLastOwner) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
  const HBRUSH h = brush.get();
  ASSERT_TRUE(IsGdiObject(h));
  GdiObject<HBRUSH> other = std::move(brush);
  // brush was moved from, so resetting it deletes nothing.
  brush.reset();
  EXPECT_TRUE(IsGdiObject(h));
  // Assigning an empty owner deletes the brush that other held.
  other = GdiObject<HBRUSH>();
  EXPECT_FALSE(IsGdiObject(h));
}

}  // namespace
}  // namespace ssz
