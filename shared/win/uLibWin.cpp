// The window half of uLib: senders to the renderer and host windows of the monitor table.
#include "shared/FileIO.h"
#include "shared/KUtils.h"
#include "shared/uLib.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"
#include "shared/win/KUtilsBmp.h"

namespace uLib {

namespace {

// A host that does not answer within this time is passed over.
constexpr UINT kHideTimeoutMs = 1000;

HWND ToHwnd(WindowId id) {
    return reinterpret_cast<HWND>(id);
}

} // namespace

uCfg::TMonitorThemeData getMonitorThemeData(int index) {
    return getMonitorThemeData(index, Win::KMonitor::MonitorCount());
}

void SendCmdToCoreByHandle(WindowId window, std::string_view text) {
    Win::KSystem::SendCopyDataMsgByHWND_Thread(ToHwnd(window), text);
}

void SendCmdToCore(int monitor, std::string_view text) {
    SendCmdToCoreByHandle(getMonitorThemeData(monitor).handle, text);
}

void SendCmdToAllCore(std::string_view text) {
    for (const auto& record : uCfg::MonitorThemeArray)
        SendCmdToCoreByHandle(record.handle, text);
}

void SendCmdToBgCore(int monitor, std::string_view text) {
    SendCmdToCoreByHandle(BgCoreHandle(getMonitorThemeData(monitor)), text);
}

void SendCmdToAllBgCore(std::string_view text) {
    for (const auto& record : uCfg::MonitorThemeArray)
        SendCmdToCoreByHandle(BgCoreHandle(record), text);
}

void HideAllVarnet() {
    for (const auto& record : uCfg::MonitorThemeArray) {
        if (record.varnetHandle)
            Win::KSystem::SendCopyDataMsgByHWNDWithin(ToHwnd(record.varnetHandle), "hide", kHideTimeoutMs);
        // A renderer may be suspended: a synchronous ShowWindow would wait for it for good.
        if (record.handle)
            ShowWindowAsync(ToHwnd(record.handle), SW_HIDE);
    }
    KUtils::hotsleep(0);
}

void CloseAllQuellon() {
    for (const auto& record : uCfg::MonitorThemeArray)
        if (record.handle)
            Win::KSystem::KillAppByHandle(ToHwnd(record.handle));
}

void safeLoadBitmapFromFile(std::unique_ptr<Gdiplus::Bitmap>& bitmap, std::string_view path) {
    if (FileIO::FileExists(path))
        KUtils::SafeLoadBmp(bitmap, path);
}

} // namespace uLib
