#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KSysInfo.h"
#include "shared/KVersion.h"
#include "shared/win/KSystem.h"
#include "base/win/WideText.h"

namespace KSysInfo {

namespace {

// The true version: GetVersionEx reports what the program's manifest claims to support.
OsVersionNumbers QueryOsVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return {};
    return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
            info.wProductType != VER_NT_WORKSTATION};
}

} // namespace

std::string GetLoginName() {
    return Win::KSystem::GetSysUserName();
}

std::string GetOSVersion() {
    return OsNameFromVersion(QueryOsVersion());
}

std::string GetDeviceName() {
    wchar_t name[256] = {}; // at most 255 characters and the NUL
    DWORD length = 256;
    return GetComputerNameW(name, &length) ? Win::fromWide(name) : std::string();
}

const std::string DeviceName = GetDeviceName();
const std::string OSVersion = GetOSVersion();
const std::string LoginName = GetLoginName();
const int OsBit = sizeof(void*) == 8 || KVersion::IsWow64() ? 64 : 32;

} // namespace KSysInfo
