#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KSystemFigures.h"
#include "shared/win/KSystem.h"
#include "shared/win/SerialWorker.h"
#include "base/win/WideText.h"

#include <optional>
#include <shellapi.h>
#include <vector>

namespace Win::KSystem {

namespace {

// The root folder of a drive from the first character of any text naming it ("C", "c:\x").
std::optional<std::wstring> DriveRoot(std::string_view drive) {
    if (drive.empty())
        return std::nullopt;
    return toWide(drive.substr(0, 1)) + L":\\";
}

constexpr std::uint32_t kShell32WithoutRecycleQuery = (4u << 16) | 71u;

} // namespace

bool GetDiskVolumeName(std::string_view drive, std::string& label) {
    const auto root = DriveRoot(drive);
    wchar_t name[MAX_PATH + 1] = {};
    if (!root ||
        !GetVolumeInformationW(root->c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return false;
    label = fromWide(name);
    return true;
}

void myGetDiskSize(std::string_view drive, double& totalMB, double& usedMB, double& freeMB,
                   int& usedPercent) {
    const auto root = DriveRoot(drive);
    ULARGE_INTEGER available, total, totalFree;
    if (!root || !GetDiskFreeSpaceExW(root->c_str(), &available, &total, &totalFree))
        return;
    const KSystemFigures::DiskFigures figures =
        KSystemFigures::DiskFiguresFromBytes(total.QuadPart, totalFree.QuadPart);
    totalMB = figures.totalMB;
    usedMB = figures.usedMB;
    freeMB = figures.freeMB;
    usedPercent = figures.usedPercent;
}

void getRecyclInfo(std::int64_t& itemCount, std::int64_t& totalBytes) {
    // Shells up to 4.71 have no recycle-bin query.
    if (GetDllVersion("shell32.dll") <= kShell32WithoutRecycleQuery)
        return;
    SHQUERYRBINFO info{};
    info.cbSize = sizeof(info);
    const bool ok = SUCCEEDED(SHQueryRecycleBinW(nullptr, &info));
    itemCount = ok ? info.i64NumItems : 0;
    totalBytes = ok ? info.i64Size : 0;
}

void EmptyRecycleBin() {
    SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
}

void EmptyRecycleBin_Thread() {
    ShellWorker().post([] { EmptyRecycleBin(); });
}

std::uint32_t GetDllVersion(std::string_view file) {
    const std::wstring wideFile = toWide(file);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wideFile.c_str(), &ignored);
    if (size == 0)
        return 0;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(wideFile.c_str(), 0, size, data.data()))
        return 0;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
        length < sizeof(*info))
        return 0;
    return info->dwFileVersionMS;
}

std::string GetSysUserName() {
    wchar_t name[256] = {}; // at most 255 characters and the NUL
    DWORD length = 256;
    return GetUserNameW(name, &length) ? fromWide(name) : std::string();
}

int ToTenth(int percent) {
    return KSystemFigures::ToTenth(percent);
}

float GetScreenScale(HWND window, int width) {
    if (width <= 0)
        return 1;
    const HDC dc = GetDC(window);
    if (!dc)
        return 1;
    const int desktopWidth = GetDeviceCaps(dc, DESKTOPHORZRES);
    ReleaseDC(window, dc);
    return desktopWidth > 0 ? static_cast<float>(desktopWidth) / static_cast<float>(width) : 1.0f;
}

} // namespace Win::KSystem
