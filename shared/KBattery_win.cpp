#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KBattery.h"

namespace KBattery {

std::optional<PowerStatus> QueryPowerStatus() {
    SYSTEM_POWER_STATUS raw{};
    if (!GetSystemPowerStatus(&raw))
        return std::nullopt;
    PowerStatus status;
    status.acLineStatus = raw.ACLineStatus;
    status.batteryFlag = raw.BatteryFlag;
    status.batteryLifePercent = raw.BatteryLifePercent;
    // The times are DWORDs with 0xFFFFFFFF for unknown; read as signed that is -1.
    status.batteryLifeTime = static_cast<std::int32_t>(raw.BatteryLifeTime);
    status.batteryFullLifeTime = static_cast<std::int32_t>(raw.BatteryFullLifeTime);
    return status;
}

void GetBatteryInfo(int& state, std::string& stateText, bool& isCharging, int& percent, int& lifetime,
                    int& fulltime, std::string& lifetimeText, std::string& fulltimeText) {
    BatteryInfo info = BatteryInfoFromStatus(QueryPowerStatus());
    state = info.state;
    stateText = std::move(info.stateText);
    isCharging = info.isCharging;
    percent = info.percent;
    lifetime = info.lifetime;
    fulltime = info.fulltime;
    lifetimeText = std::move(info.lifetimeText);
    fulltimeText = std::move(info.fulltimeText);
}

} // namespace KBattery
