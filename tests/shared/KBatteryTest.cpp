/*
 * Tests turning an optional power status into battery info: a state number and text, a charging
 * flag, a percent, and two times with their minute:second texts. Each case builds a status through
 * Status and checks the BatteryInfo that BatteryInfoFromStatus gives, so the defaults for unknown
 * fields are pinned as well.
 */
#include "shared/KBattery.h"

#include <gtest/gtest.h>

using namespace KBattery;

namespace {

PowerStatus Status(std::uint8_t ac, std::uint8_t flag, std::uint8_t percent = 50, std::int32_t life = 5400,
                   std::int32_t full = 7200) {
    return PowerStatus{ac, flag, percent, life, full};
}

} // namespace

TEST(KBattery, WithoutBatteryOrStatusEverythingStaysUnknown) {
    // No status, flag 128, flag 255, and flag 128 with bit 8 on AC 0 all read as unknown with
    // percent 100 and zero times, so 128 outweighs the charging bit.
    const std::optional<PowerStatus> cases[] = {std::nullopt, Status(1, 128), Status(1, 255),
                                                Status(0, 128 | 8)};
    for (const auto& status : cases) {
        const BatteryInfo info = BatteryInfoFromStatus(status);
        EXPECT_EQ(info.state, 255);
        EXPECT_EQ(info.stateText, "unknown");
        EXPECT_FALSE(info.isCharging);
        EXPECT_EQ(info.percent, 100);
        EXPECT_EQ(info.lifetime, 0);
        EXPECT_EQ(info.fulltime, 0);
        EXPECT_EQ(info.lifetimeText, "--:--");
        EXPECT_EQ(info.fulltimeText, "--:--");
    }
}

// The battery flag is a bit set: a low (2) or critical (4) battery that charges carries 8 as well.
TEST(KBattery, ChargingIsTheChargingBitWhateverTheLevel) {
    // AC 255 gives unknown unless bit 8 is set: {255, 9} reads as charging, so the charging bit is
    // decided before the AC value.
    const struct {
        std::uint8_t ac, flag;
        int state;
        const char* text;
        bool charging;
    } cases[] = {
        {1, 1, 1, "plugged", false},   {0, 2, 0, "unplugged", false}, {0, 4, 0, "unplugged", false},
        {1, 8, 2, "charging", true},   {1, 9, 2, "charging", true},   {1, 10, 2, "charging", true},
        {1, 12, 2, "charging", true},  {1, 0, 1, "plugged", false},   {255, 1, 255, "unknown", false},
        {255, 9, 2, "charging", true},
    };
    for (const auto& c : cases) {
        const BatteryInfo info = BatteryInfoFromStatus(Status(c.ac, c.flag));
        EXPECT_EQ(info.isCharging, c.charging) << int(c.flag);
        EXPECT_EQ(info.state, c.state) << int(c.flag);
        EXPECT_EQ(info.stateText, c.text) << int(c.flag);
        EXPECT_EQ(info.percent, 50);
    }
}

TEST(KBattery, TimesAreMinutesAndSecondsWithUnknownAsZero) {
    // A full time of -1 reads as 0 and "00:00", not the "--:--" of a missing status; 5400 s gives
    // 90:00 because minutes are not folded into hours.
    const BatteryInfo info = BatteryInfoFromStatus(Status(0, 1, 80, 5400, -1));
    EXPECT_EQ(info.lifetime, 5400);
    EXPECT_EQ(info.lifetimeText, "90:00");
    EXPECT_EQ(info.fulltime, 0);
    EXPECT_EQ(info.fulltimeText, "00:00");

    const struct {
        int seconds;
        const char* text;
    } texts[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {6000 * 60 + 7, "6000:07"}};
    for (const auto& t : texts)
        EXPECT_EQ(BatteryTimeText(t.seconds), t.text) << t.seconds;
}

TEST(KBattery, UnknownChargePercentKeepsTheDefault) {
    // Only a percent of 255 keeps the default 100; any other value, 0 included, passes through.
    EXPECT_EQ(BatteryInfoFromStatus(Status(0, 1, 255)).percent, 100);
    EXPECT_EQ(BatteryInfoFromStatus(Status(0, 4, 3)).percent, 3);
    EXPECT_EQ(BatteryInfoFromStatus(Status(1, 1, 100)).percent, 100);
    EXPECT_EQ(BatteryInfoFromStatus(Status(0, 4, 0)).percent, 0);
}
