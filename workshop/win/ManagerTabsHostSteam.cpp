// The manager tabs' host: what the WorkShop tab and the Installed list ask of the Steam client
// (KSteam), the Workshop cache folders and the workshop helper.
#include "shared/KPath.h"
#include "workshop/win/ManagerTabsHostWin.h"
#include "workshop/WorkshopPages.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"
#include "shared/win/ChildJob.h"
#include "shared/win/KSteam.h"
#include "shared/win/KSystem.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace Lumivo {

namespace {

// The id of a decimal text; 0 (which Steam ignores) for a blank or malformed one.
std::uint64_t ItemId(std::string_view text) {
    const std::string trimmed = kStrings::Trim(text);
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), id);
    return error == std::errc{} && end == trimmed.data() + trimmed.size() ? id : 0;
}

// Steam reports which item changed; the manager only rescans, and only while the host is there.
KSteam::ItemEvent Routed(kit::AliveToken alive, std::function<void()> handler) {
    return [alive = std::move(alive), handler = std::move(handler)](std::uint64_t) {
        if (alive.isAlive() && handler)
            handler();
    };
}

ThemeItems::SubscribedItem SubscribedItemOf(const KSteamData::Json& item) {
    return {std::to_string(item.value("id", std::uint64_t{0})), item.value("state", ""),
            item.value("path", "")};
}

} // namespace

void ManagerTabsHostWin::InitSteam(SteamEvents events) {
    KSteam::State& unit = KSteam::Unit();
    const kit::AliveToken alive = m_life.token();
    unit.OnSubscribedWorkshopItem = Routed(alive, std::move(events.subscribed));
    unit.OnUnSubscribedWorkshopItem = Routed(alive, std::move(events.unsubscribed));
    unit.OnWorkshopItemInstalled = Routed(alive, std::move(events.installed));
    unit.OnSteamInited = [this, alive, inited = std::move(events.inited)] {
        if (alive.isAlive())
            steamInited(inited);
    };
    KSteam::SteamInit(m_dispatcher);
}

// The Installed list's Workshop entries take their pictures from the wrapper's cache folder.
void ManagerTabsHostWin::steamInited(const std::function<void()>& inited) {
    if (KSteam::Unit().IsSteamInited)
        m_thumbnails.SetWorkshopCache(WorkshopCacheFolder(WorkshopAppId::Wrapper));
    if (inited)
        inited();
}

bool ManagerTabsHostWin::IsSteamInited() const {
    return KSteam::Unit().IsSteamInited;
}

void ManagerTabsHostWin::SteamUpdateCallbacks() {
    KSteam::SteamUpdateCallbacks();
}

void ManagerTabsHostWin::QueryWorkshopPage(const WorkshopQuery& query,
                                       std::function<void(const KSteamData::QueryPage&)> done) {
    KSteam::Unit().IsWorkshopSortByPopular = query.sortByPopular;
    // An answer that comes after the window closed is for a list nobody looks at: dropped.
    KSteam::SteamQueryAll(query.search, query.tag, query.page,
                          [this, alive = m_life.token(), session = m_windowSession,
                           done = std::move(done)](const KSteamData::QueryPage& page) {
                              if (alive.isAlive() && session == m_windowSession && done)
                                  done(page);
                          });
}

int ManagerTabsHostWin::WorkshopItemAllCount() const {
    return KSteam::Unit().WorkshopItemAllCount;
}

void ManagerTabsHostWin::Subscribe(const std::string& id) {
    KSteam::DownWorkshopItem(ItemId(id));
}

void ManagerTabsHostWin::Unsubscribe(const std::string& id) {
    KSteam::RemoveWorkshopItem(ItemId(id));
}

std::vector<std::string> ManagerTabsHostWin::SubscribedItemIds() {
    std::vector<std::string> ids;
    KSteam::GetSubscribedItemIdSl(&ids);
    return ids;
}

std::vector<ThemeItems::SubscribedItem> ManagerTabsHostWin::SubscribedItems() {
    std::vector<ThemeItems::SubscribedItem> items;
    if (!IsSteamInited())
        return items;
    for (const KSteamData::Json& item : KSteam::GetSubscribedItems())
        items.push_back(SubscribedItemOf(item));
    return items;
}

// Blank while the id is unknown: no steam_appid.txt, or Steam has not reported its id yet.
std::string ManagerTabsHostWin::WorkshopCacheFolder(WorkshopAppId id) const {
    const std::uint64_t wrapperId = KSteam::Unit().SteamAppID;
    const std::string appId = id == WorkshopAppId::AppIdFile ? kStrings::Trim(uCfg::G_SteamAppID)
                              : wrapperId != 0               ? std::to_string(wrapperId)
                                                             : std::string();
    return appId.empty() ? std::string() : WorkshopPages::CacheFolder(KPath::TempPath, appId);
}

void ManagerTabsHostWin::RestartWorkshopHelper() {
    Win::KSystem::KillAppByExeName(kWorkshopHelperExe, true);
    Win::ChildJob::RunExe(uCfg::ResPath + "Tools\\Steam\\" + kWorkshopHelperExe,
                          std::to_string(reinterpret_cast<std::uintptr_t>(m_window)), SW_HIDE);
}

} // namespace Lumivo
