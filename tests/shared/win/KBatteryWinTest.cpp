/*
 * Checks the live power status: GetBatteryInfo must agree with BatteryInfoFromStatus on the same
 * query and keep its figures and time texts in range.
 */
#include "shared/KBattery.h"

#include <gtest/gtest.h>
#include <regex>

using namespace KBattery;

TEST(KBatteryWin, RealStatusGivesSaneFigures) {
    const auto status = QueryPowerStatus();
    ASSERT_TRUE(status.has_value());

    // Every output starts at a value the call must overwrite, so a field it skips fails the checks
    // below.
    int state = -1, percent = -1, lifetime = -1, fulltime = -1;
    bool isCharging = true;
    std::string stateText, lifetimeText, fulltimeText;
    GetBatteryInfo(state, stateText, isCharging, percent, lifetime, fulltime, lifetimeText, fulltimeText);

    const BatteryInfo expected = BatteryInfoFromStatus(status);
    EXPECT_EQ(state, expected.state);
    EXPECT_EQ(stateText, expected.stateText);
    EXPECT_EQ(isCharging, expected.isCharging);
    EXPECT_EQ(percent, expected.percent);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    EXPECT_GE(lifetime, 0);
    EXPECT_GE(fulltime, 0);
    // A time text is "--:--" or two or more hour digits and minutes 00 to 59, such as "01:05" or
    // "123:59".
    const std::regex timeText("--:--|[0-9]{2,}:[0-5][0-9]");
    EXPECT_TRUE(std::regex_match(lifetimeText, timeText)) << lifetimeText;
    EXPECT_TRUE(std::regex_match(fulltimeText, timeText)) << fulltimeText;

    // Machines without a battery (Wine in a container among them) keep every default.
    if (status->batteryFlag & 128) {
        EXPECT_EQ(state, 255);
        EXPECT_EQ(stateText, "unknown");
        EXPECT_EQ(percent, 100);
        EXPECT_EQ(lifetimeText, "--:--");
    }
}
