/*
 * Maps version numbers to Windows marketing names: 10.0 is told apart by build and the server
 * flag, older pairs come from a table, and anything else becomes "Windows major.minor".
 */
#include "shared/KSysInfo.h"

namespace KSysInfo {

namespace {

// Windows 10 and 11 (and their servers) share version 10.0 and differ by build.
std::string Version10Name(const OsVersionNumbers& v) {
    if (!v.isServer)
        return v.build >= 22000 ? "Windows 11" : "Windows 10";
    if (v.build >= 26100)
        return "Windows Server 2025";
    if (v.build >= 20348)
        return "Windows Server 2022";
    if (v.build >= 17763)
        return "Windows Server 2019";
    return "Windows Server 2016";
}

} // namespace

std::string OsNameFromVersion(const OsVersionNumbers& v) {
    struct Name {
        std::uint32_t major, minor;
        const char* workstation;
        const char* server;
    };
    static constexpr Name kNames[] = {
        {6, 3, "Windows 8.1", "Windows Server 2012 R2"}, {6, 2, "Windows 8", "Windows Server 2012"},
        {6, 1, "Windows 7", "Windows Server 2008 R2"},   {6, 0, "Windows Vista", "Windows Server 2008"},
        {5, 2, "Windows XP", "Windows Server 2003"},     {5, 1, "Windows XP", "Windows XP"},
        {5, 0, "Windows 2000", "Windows 2000"},
    };
    // For example {10, 0, 22631, workstation} gives "Windows 11" and {10, 0, 17763, server} gives
    // "Windows Server 2019".
    if (v.major == 10 && v.minor == 0)
        return Version10Name(v);
    for (const Name& name : kNames)
        if (name.major == v.major && name.minor == v.minor)
            return v.isServer ? name.server : name.workstation;
    // Default numbers, as a failed query gives, come out as "Windows 0.0".
    return "Windows " + std::to_string(v.major) + "." + std::to_string(v.minor);
}

} // namespace KSysInfo
