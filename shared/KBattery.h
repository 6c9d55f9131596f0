// Battery state, charge and remaining times as numbers and texts, decided from the raw power
// status the system reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace KBattery {

// The system power status as reported; times in seconds, -1 when unknown.
struct PowerStatus {
    std::uint8_t acLineStatus = 255;       // 0 offline, 1 online, 255 unknown
    std::uint8_t batteryFlag = 255;        // bit set: 1 high, 2 low, 4 critical, 8 charging, 128 none
    std::uint8_t batteryLifePercent = 255; // 0..100, 255 unknown
    std::int32_t batteryLifeTime = -1;
    std::int32_t batteryFullLifeTime = -1;
};

// state: 0 unplugged, 1 plugged, 2 charging, 255 unknown.
struct BatteryInfo {
    int state = 255;
    std::string stateText = "unknown";
    bool isCharging = false;
    int percent = 100;
    int lifetime = 0; // seconds
    int fulltime = 0; // seconds
    std::string lifetimeText = "--:--";
    std::string fulltimeText = "--:--";
};

// The figures and texts of a power status; nullopt (status not available) gives the defaults.
BatteryInfo BatteryInfoFromStatus(const std::optional<PowerStatus>& status);

// Whole minutes and remaining seconds, each at least two digits: 5400 gives "90:00".
std::string BatteryTimeText(int seconds);

// The system's power status; nullopt when the query fails.
std::optional<PowerStatus> QueryPowerStatus();

void GetBatteryInfo(int& state, std::string& stateText, bool& isCharging, int& percent, int& lifetime,
                    int& fulltime, std::string& lifetimeText, std::string& fulltimeText);

} // namespace KBattery
