#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"
#include "shared/win/KSteam.h"
#include "shared/win/SteamLibrary.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <utility>

namespace KSteam {

namespace {

// What a start-up leaves for the main thread; written by the worker, read after joining it.
struct StartResult {
    std::unique_ptr<Win::SteamLibrary> library; // null: Steam does not run
    std::uint32_t appId = 0;
};

struct PendingQuery {
    QueryCompletedEvent event;
    int page = 1;
};

// Main thread only.
struct Internals {
    // Shared with a pump in progress, so a shutdown from inside a handler unloads the module only
    // after the wrapper's own frames have returned.
    std::shared_ptr<Win::SteamLibrary> library;
    std::thread starter;
    std::shared_ptr<StartResult> starting; // the running start-up's result
    std::map<std::uint64_t, PendingQuery> queries;
};

Internals& Inner() {
    static Internals internals;
    return internals;
}

std::string Decimal(std::uint64_t id) {
    return std::to_string(id);
}

// --- The wrapper's handlers: called from inside System_RunCallbacks, so nothing may leave them by
// an exception (it would unwind through the wrapper's frames).

// The objects of the results the wrapper can fill; an index it cannot is left out.
KSteamData::Json ReadResults(Win::SteamLibrary& library, std::uint64_t query, std::uint32_t count) {
    KSteamData::Json items = KSteamData::Json::array();
    auto details = std::make_unique<SteamUgcDetails>();
    for (std::uint32_t index = 0; index < count; ++index) {
        *details = SteamUgcDetails{};
        if (library.SteamUGC_GetQueryUGCResult(query, index, details.get()))
            items.push_back(KSteamData::QueryItemJson(*details));
    }
    return items;
}

void STEAM_WRAPPER_CALL OnQueryCompleted(std::uint64_t query, std::int32_t result, std::uint32_t numReturned,
                                         std::uint32_t totalMatching, std::int32_t cached) {
    try {
        KDebug::klog("Callback: OnQueryCompleted " + Decimal(query) + " result " + std::to_string(result) +
                     " returned " + std::to_string(numReturned) + " of " + std::to_string(totalMatching) +
                     (cached ? " (cached)" : ""));
        Internals& inner = Inner();
        if (!inner.library)
            return;
        KSteamData::QueryPage page;
        page.resultCode = result;
        // A failed query keeps the last good total: the list it was shown with stays valid.
        if (!page.failed()) {
            Unit().WorkshopItemAllCount =
                static_cast<int>(std::min<std::uint32_t>(totalMatching, std::numeric_limits<int>::max()));
            page.items = ReadResults(*inner.library, query, numReturned);
        }
        inner.library->SteamUGC_ReleaseQueryUGCRequest(query);
        auto pending = inner.queries.extract(query);
        if (pending.empty())
            return; // nobody asked for it
        page.page = pending.mapped().page;
        if (pending.mapped().event)
            pending.mapped().event(page);
    } catch (const std::exception& e) {
        KDebug::klog(std::string("OnQueryCompleted: ") + e.what());
    } catch (...) {
    }
}

void RunItemEvent(const char* what, const ItemEvent& event, std::uint64_t itemId) {
    try {
        KDebug::klog(std::string("Callback: ") + what + " " + Decimal(itemId));
        if (event)
            event(itemId);
    } catch (const std::exception& e) {
        KDebug::klog(std::string(what) + ": " + e.what());
    } catch (...) {
    }
}

void STEAM_WRAPPER_CALL OnItemSubscribed(std::uint64_t itemId) {
    RunItemEvent("OnItemSubscribed", Unit().OnSubscribedWorkshopItem, itemId);
}

void STEAM_WRAPPER_CALL OnItemUnsubscribed(std::uint64_t itemId) {
    RunItemEvent("OnItemUnsubscribed", Unit().OnUnSubscribedWorkshopItem, itemId);
}

void STEAM_WRAPPER_CALL OnItemInstalled(std::uint32_t, std::uint64_t itemId) {
    RunItemEvent("OnItemInstalled", Unit().OnWorkshopItemInstalled, itemId);
}

void LogResult(const char* what, std::int32_t result, std::uint64_t id) {
    KDebug::klog(std::string("Callback: ") + what + " result " + std::to_string(result) + " " + Decimal(id));
}

void STEAM_WRAPPER_CALL OnItemDetails(std::int32_t result, std::uint64_t itemId) {
    LogResult("OnItemDetails", result, itemId);
}

void STEAM_WRAPPER_CALL OnCreateItem(std::int32_t result, std::uint64_t itemId) {
    LogResult("OnCreateItem", result, itemId);
}

void STEAM_WRAPPER_CALL OnSubmitItemUpdate(std::int32_t result, std::uint64_t itemId) {
    LogResult("OnSubmitItemUpdate", result, itemId);
}

void STEAM_WRAPPER_CALL OnRemoteStorageDownload(std::int32_t result, std::uint64_t fileHandle) {
    LogResult("OnRemoteStorageDownload", result, fileHandle);
}

void STEAM_WRAPPER_CALL OnWarning(std::int32_t severity, const char* text) {
    KDebug::klog(KSteamData::WarningLogLine(severity, text ? text : ""));
}

// --- Start-up

// Worker thread: loads and starts the wrapper and hands it the handlers.
void StartWrapper(const std::string& folder, StartResult& result) {
    auto library = Win::SteamLibrary::Load(folder);
    if (!library || !library->System_InitWrapper())
        return;
    result.appId = library->SteamUtils_GetAppID();
    library->SteamFriends_GetPersonaName();
    library->SteamUtils_SetWarningMessageHook(&OnWarning);
    library->System_RegisterCallbacks(
        SteamWrapperCallbacks{&OnQueryCompleted, &OnItemSubscribed, &OnItemUnsubscribed, &OnItemInstalled,
                              &OnItemDetails, &OnCreateItem, &OnSubmitItemUpdate, &OnRemoteStorageDownload});
    result.library = std::move(library);
}

// Waits for the running start-up and takes its result; null when none runs.
std::shared_ptr<StartResult> TakeStartup() {
    Internals& inner = Inner();
    if (inner.starter.joinable())
        inner.starter.join();
    return std::exchange(inner.starting, nullptr);
}

// Main thread, posted by the worker. A start-up that a shutdown already collected reports nothing.
void FinishStartup(const std::shared_ptr<StartResult>& result) {
    if (Inner().starting != result)
        return;
    TakeStartup();
    State& unit = Unit();
    if (result->library) {
        Inner().library = std::move(result->library);
        unit.IsSteamInited = true;
        unit.SteamAppID = result->appId;
    }
    KDebug::klog(unit.IsSteamInited ? "Steam inited, app " + Decimal(unit.SteamAppID) : "Steam not running");
    if (unit.OnSteamInited)
        unit.OnSteamInited();
}

// The library of an initialised client, else null.
Win::SteamLibrary* Library() {
    return Unit().IsSteamInited ? Inner().library.get() : nullptr;
}

} // namespace

State& Unit() {
    static State state;
    return state;
}

void SteamInit(kit::Dispatcher& dispatcher) {
    State& unit = Unit();
    if (unit.IsSteamInited) {
        if (unit.OnSteamInited)
            unit.OnSteamInited();
        return;
    }
    Internals& inner = Inner();
    if (inner.starting)
        return;
    const std::string folder =
        unit.libraryFolder.empty() ? KPath::AppPath : KPath::IncludeTrailingBackslash(unit.libraryFolder);
    auto result = std::make_shared<StartResult>();
    inner.starting = result;
    inner.starter = std::thread([&dispatcher, folder, result] {
        try {
            StartWrapper(folder, *result);
        } catch (const std::exception& e) {
            KDebug::klog(std::string("Steam start-up: ") + e.what());
        }
        dispatcher.post([result] { FinishStartup(result); });
    });
}

void SteamUpdateCallbacks() {
    if (!Library())
        return;
    const std::shared_ptr<Win::SteamLibrary> library = Inner().library;
    library->System_RunCallbacks();
}

void SteamShutdown() {
    Internals& inner = Inner();
    // A start-up the main thread has not heard of yet may have started the wrapper all the same.
    if (const auto started = TakeStartup(); started && started->library)
        started->library->System_ShutdownWrapper();
    if (inner.library) {
        inner.library->System_ShutdownWrapper();
        inner.library.reset();
    }
    inner.queries.clear();
    Unit().IsSteamInited = false;
}

void DownWorkshopItem(std::uint64_t itemId) {
    if (Win::SteamLibrary* library = Library(); library && itemId != 0)
        library->SteamUGC_SubscribeItem(itemId);
}

void RemoveWorkshopItem(std::uint64_t itemId) {
    if (Win::SteamLibrary* library = Library(); library && itemId != 0)
        library->SteamUGC_UnsubscribeItem(itemId);
}

namespace {

std::vector<std::uint64_t> SubscribedIds(Win::SteamLibrary& library) {
    std::vector<std::uint64_t> ids(library.SteamUGC_GetNumSubscribedItems());
    if (ids.empty())
        return ids;
    const std::uint32_t count =
        library.SteamUGC_GetSubscribedItems(ids.data(), static_cast<std::uint32_t>(ids.size()));
    ids.resize(std::min<std::size_t>(count, ids.size()));
    return ids;
}

} // namespace

void GetSubscribedItemIdSl(std::vector<std::string>* list) {
    Win::SteamLibrary* library = Library();
    if (!list || !library)
        return;
    list->clear();
    for (const std::uint64_t id : SubscribedIds(*library))
        list->push_back(Decimal(id));
}

KSteamData::Json GetSubscribedItems() {
    std::vector<KSteamData::InstallInfo> items;
    if (Win::SteamLibrary* library = Inner().library.get()) {
        for (const std::uint64_t id : SubscribedIds(*library)) {
            char folder[SteamWrapper::kInstallFolderSize] = {};
            std::uint32_t timeStamp = 0;
            KSteamData::InstallInfo info;
            info.id = id;
            info.installed =
                library->SteamUGC_GetItemInstallInfo(id, &info.sizeOnDisk, folder, sizeof folder, &timeStamp);
            info.folder.assign(folder, strnlen(folder, sizeof folder));
            items.push_back(std::move(info));
        }
    }
    return KSteamData::SubscribedItemsJson(items);
}

void SteamQueryAll(std::string_view search, std::string_view tag, int page, QueryCompletedEvent event) {
    Win::SteamLibrary* library = Library();
    if (!library)
        return;
    const std::int32_t type = Unit().IsWorkshopSortByPopular ? SteamWrapper::kQueryByTotalUniqueSubscriptions
                                                             : SteamWrapper::kQueryByPublicationDate;
    const std::uint32_t appId = library->SteamUtils_GetAppID();
    const std::uint64_t query = library->SteamUGC_CreateQueryAllUGCRequest(
        type, SteamWrapper::kMatchItems, appId, appId, static_cast<std::uint32_t>(page));
    library->SteamUGC_SetSearchText(query, Win::toAnsi(search).c_str());
    if (!kStrings::Trim(tag).empty())
        library->SteamUGC_AddRequiredTag(query, Win::toAnsi(tag).c_str());
    const std::uint64_t call = library->SteamUGC_SendQueryUGCRequest(query);
    KDebug::klog("SteamQueryAll: page " + std::to_string(page) + ", query " + Decimal(query) + ", call " +
                 Decimal(call));
    Inner().queries[query] = PendingQuery{std::move(event), page};
}

} // namespace KSteam
