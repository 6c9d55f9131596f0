#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/win/PreferencesHostWin.h"

#include "base/KDebug.h"
#include "shared/KSettingIni.h"
#include "shared/KUtils.h"
#include "shared/KVersion.h"
#include "shared/uCfg.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"

#include <shellapi.h>

namespace Lumivo {

namespace {

constexpr std::string_view kRoot = "Root";

APPBARDATA TaskbarData() {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = FindWindowW(L"Shell_TrayWnd", nullptr);
    return data;
}

} // namespace

void PreferencesHostWin::WriteRootBool(std::string_view key, bool value) {
    KSettingIni::setsetting(kRoot, key, value, false, false);
}

void PreferencesHostWin::WriteRootInt(std::string_view key, int value, int def) {
    KSettingIni::setsetting(kRoot, key, value, def, false);
}

void PreferencesHostWin::WriteRootText(std::string_view key, std::string_view value, std::string_view def) {
    KSettingIni::setsetting(kRoot, key, value, def, false);
}

void PreferencesHostWin::SaveSettings() {
    if (!KSettingIni::Savesetting())
        KDebug::klog("settings.ini not saved");
}

void PreferencesHostWin::SetAutoRun(bool enable) {
    try {
        uCfg::ApplyAutoRun(enable);
    } catch (...) {
        KDebug::klog("autorun not changed");
    }
}

// Hiding and showing the task bar drops the look a style laid over it. Both change its auto-hide
// state as a side effect, so the state is read first and put back after; on the main thread.
// Nothing here pumps messages: it runs inside "Apply", whose window a pumped close would free.
void PreferencesHostWin::ResetTaskbarLook() {
    APPBARDATA data = TaskbarData();
    if (!data.hWnd)
        return;
    const UINT state = static_cast<UINT>(SHAppBarMessage(ABM_GETSTATE, &data));
    MorvaneUnt::SetTaskBarVisible(false);
    MorvaneUnt::SetTaskBarVisible(true);
    data.lParam = static_cast<LPARAM>(state);
    SHAppBarMessage(ABM_SETSTATE, &data);
}

std::string PreferencesHostWin::AppVersion() {
    return KVersion::GetThisAppVersion();
}

void PreferencesHostWin::OpenURL(const std::string& address) {
    Win::KSystem::OpenURL(address, SW_SHOWNORMAL);
}

} // namespace Lumivo
