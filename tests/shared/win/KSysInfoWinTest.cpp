/*
 * Checks that the figures KSysInfo holds from start-up (device name, OS version text and login
 * name) equal what their queries return now, and that the process is 64-bit.
 */
#include "shared/KSysInfo.h"
#include "shared/win/KSystem.h"

#include <gtest/gtest.h>

using namespace KSysInfo;

TEST(KSysInfoWin, StartFiguresMatchTheQueries) {
    EXPECT_FALSE(DeviceName.empty());
    EXPECT_LE(DeviceName.size(), 255u);
    EXPECT_EQ(DeviceName, GetDeviceName());

    EXPECT_TRUE(OSVersion.starts_with("Windows ")) << OSVersion;
    EXPECT_EQ(OSVersion, GetOSVersion());

    EXPECT_FALSE(LoginName.empty());
    EXPECT_EQ(LoginName, Win::KSystem::GetSysUserName());

    EXPECT_EQ(OsBit, 64);
}
