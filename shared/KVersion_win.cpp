/*
 * Reads a file's fixed version through the Windows version API and formats it with VersionText. It
 * also finds the running program's own path for GetThisAppVersion. Is64BitOS is decided during
 * static initialization.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KVersion.h"
#include "base/win/WideText.h"

#include <vector>

namespace KVersion {

std::optional<FileVersion> ReadFileVersion(std::string_view file) {
    const std::wstring wideFile = Win::toWide(file);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wideFile.c_str(), &ignored);
    // A size of 0 means the file is unreadable or has no resource; VersionText then gives its
    // defaults.
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(wideFile.c_str(), 0, size, data.data()))
        return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The root block "\\" yields the VS_FIXEDFILEINFO. The length check makes sure the whole
    // struct is there before it is read.
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
        length < sizeof(*info))
        return std::nullopt;
    // The high word of dwFileVersionMS is major and the low word is minor: 0x00020001 gives 2.1.
    return FileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                       HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)};
}

std::string GetAppVersion(std::string_view file, bool shortForm) {
    return VersionText(ReadFileVersion(file), shortForm);
}

std::string GetThisAppVersion() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // When the path does not fit, the call truncates it and returns the buffer size. So a full
        // buffer means trying again at double the size: 260, then 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return GetAppVersion(Win::fromWide(path), false);
}

bool IsWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Looked up by name: systems before XP SP2 lack it.
    const auto query = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
    BOOL wow64 = FALSE;
    return query && query(GetCurrentProcess(), &wow64) && wow64;
}

// The sizeof test short-circuits, so only 32-bit builds ask IsWow64.
const bool Is64BitOS = sizeof(void*) == 8 || IsWow64();

} // namespace KVersion
