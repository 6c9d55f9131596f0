// Device name, operating system name, user name and bitness, read once when a program starts.
#pragma once

#include <cstdint>
#include <string>

namespace KSysInfo {

// The version the system reports of itself.
struct OsVersionNumbers {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    bool isServer = false;
};

// The marketing name of a Windows version ("Windows 10", "Windows Server 2019").
std::string OsNameFromVersion(const OsVersionNumbers& version);

std::string GetLoginName();
std::string GetOSVersion();
// The computer name, at most 255 characters.
std::string GetDeviceName();

extern const std::string DeviceName;
extern const std::string OSVersion;
extern const std::string LoginName;
// 64 when this process runs under 64-bit Windows, else 32.
extern const int OsBit;

} // namespace KSysInfo
