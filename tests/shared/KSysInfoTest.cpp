/*
 * Checks OsNameFromVersion against a table of major, minor, build and server flag. On 10.0 a build
 * of 22000 or more gives Windows 11. The server flag picks the server release by build. A version
 * with no known name falls back to "Windows major.minor".
 */
#include "shared/KSysInfo.h"

#include <gtest/gtest.h>

using namespace KSysInfo;

TEST(KSysInfo, OsNameFromVersionNumbers) {
    const struct {
        OsVersionNumbers version;
        const char* name;
    } cases[] = {
        {{10, 0, 19045, false}, "Windows 10"},          {{10, 0, 22000, false}, "Windows 11"},
        {{10, 0, 26100, false}, "Windows 11"},          {{10, 0, 14393, true}, "Windows Server 2016"},
        {{10, 0, 17763, true}, "Windows Server 2019"},  {{10, 0, 20348, true}, "Windows Server 2022"},
        {{6, 3, 9600, false}, "Windows 8.1"},           {{6, 1, 7601, false}, "Windows 7"},
        {{6, 1, 7601, true}, "Windows Server 2008 R2"}, {{5, 1, 2600, false}, "Windows XP"},
        {{4, 0, 1381, false}, "Windows 4.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OsNameFromVersion(c.version), c.name) << c.version.major << "." << c.version.minor;
}
