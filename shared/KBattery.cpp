#include "shared/KBattery.h"

#include <algorithm>
#include <cstdio>

namespace KBattery {

namespace {

constexpr std::uint8_t kFlagCharging = 8;
constexpr std::uint8_t kFlagNoBattery = 128;
constexpr std::uint8_t kUnknown = 255;

// The flag is a bit set, so a low or critical battery can be charging too (10, 12).
bool IsChargingFlag(std::uint8_t flag) {
    return flag != kUnknown && (flag & kFlagCharging) != 0;
}

bool HasKnownBattery(std::uint8_t flag) {
    return flag != kUnknown && (flag & kFlagNoBattery) == 0;
}

const char* StateText(int state) {
    switch (state) {
    case 0:
        return "unplugged";
    case 1:
        return "plugged";
    case 2:
        return "charging";
    default:
        return "unknown";
    }
}

} // namespace

std::string BatteryTimeText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2d:%.2d", seconds / 60, seconds % 60);
    return text;
}

BatteryInfo BatteryInfoFromStatus(const std::optional<PowerStatus>& status) {
    BatteryInfo info;
    if (!status || !HasKnownBattery(status->batteryFlag))
        return info;
    info.isCharging = IsChargingFlag(status->batteryFlag);
    info.state = info.isCharging ? 2 : status->acLineStatus;
    info.stateText = StateText(info.state);
    // 255 means the system does not know the charge: keep the default rather than show 255 %.
    if (status->batteryLifePercent <= 100)
        info.percent = status->batteryLifePercent;
    info.lifetime = std::max(status->batteryLifeTime, 0);
    info.fulltime = std::max(status->batteryFullLifeTime, 0);
    info.lifetimeText = BatteryTimeText(info.lifetime);
    info.fulltimeText = BatteryTimeText(info.fulltime);
    return info;
}

} // namespace KBattery
