// The Steam wrapper library loaded at run time by name: its module and the exports the client
// calls. Only KSteam uses it.
#pragma once

#include "shared/steam_wrapper_api.h"

#include <memory>
#include <string>

namespace Win {

class SteamLibrary {
public:
    // Loads "libSteamWrapper.dll" from the folder and looks up every export; nothing (logged)
    // when the library or any export is missing, so a partial library is never called.
    static std::unique_ptr<SteamLibrary> Load(const std::string& folder);
    ~SteamLibrary(); // unloads the module
    SteamLibrary(const SteamLibrary&) = delete;
    SteamLibrary& operator=(const SteamLibrary&) = delete;

    decltype(&::System_InitWrapper) System_InitWrapper = nullptr;
    decltype(&::System_ShutdownWrapper) System_ShutdownWrapper = nullptr;
    decltype(&::System_RunCallbacks) System_RunCallbacks = nullptr;
    decltype(&::System_RegisterCallbacks) System_RegisterCallbacks = nullptr;
    decltype(&::SteamUtils_GetAppID) SteamUtils_GetAppID = nullptr;
    decltype(&::SteamUtils_SetWarningMessageHook) SteamUtils_SetWarningMessageHook = nullptr;
    decltype(&::SteamFriends_GetPersonaName) SteamFriends_GetPersonaName = nullptr;
    decltype(&::SteamUGC_CreateQueryAllUGCRequest) SteamUGC_CreateQueryAllUGCRequest = nullptr;
    decltype(&::SteamUGC_SetSearchText) SteamUGC_SetSearchText = nullptr;
    decltype(&::SteamUGC_AddRequiredTag) SteamUGC_AddRequiredTag = nullptr;
    decltype(&::SteamUGC_SendQueryUGCRequest) SteamUGC_SendQueryUGCRequest = nullptr;
    decltype(&::SteamUGC_GetQueryUGCResult) SteamUGC_GetQueryUGCResult = nullptr;
    decltype(&::SteamUGC_ReleaseQueryUGCRequest) SteamUGC_ReleaseQueryUGCRequest = nullptr;
    decltype(&::SteamUGC_SubscribeItem) SteamUGC_SubscribeItem = nullptr;
    decltype(&::SteamUGC_UnsubscribeItem) SteamUGC_UnsubscribeItem = nullptr;
    decltype(&::SteamUGC_GetNumSubscribedItems) SteamUGC_GetNumSubscribedItems = nullptr;
    decltype(&::SteamUGC_GetSubscribedItems) SteamUGC_GetSubscribedItems = nullptr;
    decltype(&::SteamUGC_GetItemInstallInfo) SteamUGC_GetItemInstallInfo = nullptr;

private:
    explicit SteamLibrary(void* module) : m_module(module) {}
    bool findExports();

    void* m_module; // HMODULE, owned
};

} // namespace Win
