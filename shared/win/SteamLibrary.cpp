#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "shared/win/SteamLibrary.h"
#include "base/win/WideText.h"

namespace Win {

namespace {

template <typename Function> bool Find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!function)
        KDebug::klog(std::string("Steam wrapper: no export ") + name);
    return function != nullptr;
}

} // namespace

std::unique_ptr<SteamLibrary> SteamLibrary::Load(const std::string& folder) {
    const std::string path = folder + SteamWrapper::kLibraryName;
    HMODULE module = LoadLibraryW(toWide(path).c_str());
    if (!module) {
        KDebug::klog("Steam wrapper: cannot load " + path + ": " + lastErrorText());
        return nullptr;
    }
    std::unique_ptr<SteamLibrary> library(new SteamLibrary(module));
    return library->findExports() ? std::move(library) : nullptr;
}

SteamLibrary::~SteamLibrary() {
    FreeLibrary(static_cast<HMODULE>(m_module));
}

bool SteamLibrary::findExports() {
    const auto module = static_cast<HMODULE>(m_module);
    // Every lookup runs, so the log names each missing export.
    bool found = Find(module, "System_InitWrapper", System_InitWrapper);
    found &= Find(module, "System_ShutdownWrapper", System_ShutdownWrapper);
    found &= Find(module, "System_RunCallbacks", System_RunCallbacks);
    found &= Find(module, "System_RegisterCallbacks", System_RegisterCallbacks);
    found &= Find(module, "SteamUtils_GetAppID", SteamUtils_GetAppID);
    found &= Find(module, "SteamUtils_SetWarningMessageHook", SteamUtils_SetWarningMessageHook);
    found &= Find(module, "SteamFriends_GetPersonaName", SteamFriends_GetPersonaName);
    found &= Find(module, "SteamUGC_CreateQueryAllUGCRequest", SteamUGC_CreateQueryAllUGCRequest);
    found &= Find(module, "SteamUGC_SetSearchText", SteamUGC_SetSearchText);
    found &= Find(module, "SteamUGC_AddRequiredTag", SteamUGC_AddRequiredTag);
    found &= Find(module, "SteamUGC_SendQueryUGCRequest", SteamUGC_SendQueryUGCRequest);
    found &= Find(module, "SteamUGC_GetQueryUGCResult", SteamUGC_GetQueryUGCResult);
    found &= Find(module, "SteamUGC_ReleaseQueryUGCRequest", SteamUGC_ReleaseQueryUGCRequest);
    found &= Find(module, "SteamUGC_SubscribeItem", SteamUGC_SubscribeItem);
    found &= Find(module, "SteamUGC_UnsubscribeItem", SteamUGC_UnsubscribeItem);
    found &= Find(module, "SteamUGC_GetNumSubscribedItems", SteamUGC_GetNumSubscribedItems);
    found &= Find(module, "SteamUGC_GetSubscribedItems", SteamUGC_GetSubscribedItems);
    found &= Find(module, "SteamUGC_GetItemInstallInfo", SteamUGC_GetItemInstallInfo);
    return found;
}

} // namespace Win
