#include <gtest/gtest.h>
#include <windows.h>

// The Wine environment the Win32 tests rely on: a Chinese ANSI code page.
TEST(Platform, AnsiCodePageIs936) { EXPECT_EQ(GetACP(), 936u); }
