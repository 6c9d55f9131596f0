// The theme manager's WorkShop tab: Steam's start-up and events, the names file and previews the
// workshop helper writes, and what the user does to the WorkShop list's items.
#include "FileIO.h"
#include "FrmManageThemesImpl.h"
#include "KLang.h"
#include "kStrings.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/TabControl.h"
#include "uCfg.h"

namespace Lumivo {

// ---- Steam

// The start-up may end at once, inside a click on a card the list then rebuilds: its end is
// handled after that click.
void TFrmManageThemes::Impl::InitSteam() {
    ManagerHost::SteamEvents events;
    events.inited = [this, &dispatcher = dispatcher, alive = form.token()] {
        dispatcher.post(alive, [this] { DoSteamInited(); });
    };
    events.subscribed = guarded([this] { self.miRefreshClick(); });
    events.unsubscribed = guarded([this] { self.miRefreshClick(); });
    events.installed = guarded([this] { self.miRefreshClick(); });
    host.InitSteam(std::move(events));
}

// The callback pump runs exactly while Steam does; the subscriptions join the Installed list,
// titled from the names file of Steam's application id, known from now on.
void TFrmManageThemes::Impl::DoSteamInited() {
    const bool running = host.IsSteamInited();
    tmSteam.setEnabled(running);
    tabWorkShop->setTabVisible(running);
    if (running && std::exchange(workShopTabWanted, false))
        tabs->setActiveTab(*tabWorkShop);
    UpdateListWS();
    if (!running)
        return;
    LoadSteamWorkshopDic();
    InitLocalList();
}

void TFrmManageThemes::Impl::refreshWorkshop() {
    InitSteam();
    host.RestartWorkshopHelper();
}

// ---- the names file and previews

// A names file that is missing or unreadable leaves the names as they were.
void TFrmManageThemes::Impl::LoadSteamWorkshopDic() {
    const std::string folder = host.WorkshopCacheFolder(ManagerHost::WorkshopAppId::Wrapper);
    if (folder.empty())
        return;
    const KJson::Document names = KJson::Document::load(FileIO::WithTrailingDelimiter(folder) +
                                                        std::string(WorkshopPages::kNamesFile));
    if (names.loaded() && names.tree().is_array())
        jsWorkshop = names.tree();
}

std::string TFrmManageThemes::Impl::getWorkshopItemNameById(std::string_view id) const {
    return WorkshopPages::ItemName(jsWorkshop, id);
}

std::map<std::string, std::string>
TFrmManageThemes::Impl::downloadingTitles(const std::vector<ThemeItems::SubscribedItem>& items) const {
    std::map<std::string, std::string> titles;
    for (const ThemeItems::SubscribedItem& item : items)
        if (item.state != "installed")
            titles[item.id] = getWorkshopItemNameById(item.id);
    return titles;
}

// The helper has written the item's preview: its card, when listed, shows it.
void TFrmManageThemes::Impl::UpdatePreviewById(std::string_view id) {
    const auto found = wsItemDic.find(kStrings::Trim(id));
    if (found == wsItemDic.end())
        return;
    found->second->claimThumbnailRequest();
    loadWsThumbnail(*found->second, ManagerHost::WorkshopAppId::Wrapper);
}

// ---- the items

void TFrmManageThemes::Impl::subscribe(WorkshopCard& card) {
    host.Subscribe(card.id());
    card.setSubscribed(true);
}

void TFrmManageThemes::Impl::unsubscribe(WorkshopCard& card) {
    host.Unsubscribe(card.id());
    card.setSubscribed(false);
}

void TFrmManageThemes::Impl::wsItemDblClick(WorkshopCard& card) {
    if (isInitingWS || kStrings::Trim(card.id()).empty())
        return;
    if (card.isSubscribed())
        unsubscribe(card);
    else
        subscribe(card);
}

// A blank id opens the application's Workshop page.
void TFrmManageThemes::Impl::openItemPage(const std::string& id) {
    host.OpenURL(WorkshopPages::ItemPageUrl(id, uCfg::G_SteamAppID));
}

void TFrmManageThemes::Impl::openPreview(const std::string& id) {
    const std::string folder = host.WorkshopCacheFolder(ManagerHost::WorkshopAppId::Wrapper);
    if (!folder.empty() && !kStrings::Trim(id).empty())
        host.OpenWithShell(WorkshopPages::PreviewFile(folder, id));
}

void TFrmManageThemes::Impl::WsButtonClicked(WorkshopCard& card, WorkshopButton button) {
    switch (button) {
    case WorkshopButton::Like: // no action of its own
        break;
    case WorkshopButton::Link:
    case WorkshopButton::Comment:
        openItemPage(card.id());
        break;
    case WorkshopButton::Preview:
        openPreview(card.id());
        break;
    case WorkshopButton::Download:
        subscribe(card);
        break;
    }
}

// ---- the pop-up menu and the mouse

void TFrmManageThemes::Impl::prepareWsMenu(const WorkshopCard& card) {
    menuWsId = card.id();
    pmws.setVisible(kMiSubscribe, !card.isSubscribed());
    pmws.setVisible(kMiUnSubscribe, card.isSubscribed());
}

void TFrmManageThemes::Impl::runWsMenuItem(kit::MenuItem::Id id) {
    if (id == kMiRefreshWS2) {
        refreshWorkshop();
        return;
    }
    const auto listed = wsItemDic.find(menuWsId);
    WorkshopCard* card = listed != wsItemDic.end() ? listed->second : nullptr;
    if (id == kMiComment) {
        openItemPage(menuWsId);
    } else if (isIniting || kStrings::Trim(menuWsId).empty()) {
        return;
    } else if (id == kMiSubscribe) {
        host.Subscribe(menuWsId);
        if (card)
            card->setSubscribed(true);
    } else if (id == kMiUnSubscribe) {
        host.Unsubscribe(menuWsId);
        if (card)
            card->setSubscribed(false);
    }
}

void TFrmManageThemes::Impl::WsCardPressed(WorkshopCard& card, const kit::MouseEvent& e) {
    if (isInitingWS || isIniting || e.button != kit::MouseButton::Right)
        return;
    lboxWS->setItemIndex(card.itemIndex());
    prepareWsMenu(card);
    popup(pmws, card.localToScreen(e.point));
}

void TFrmManageThemes::Impl::WsCardHovered(WorkshopCard& card) {
    if (hoveredWsCard && hoveredWsAlive.isAlive() && hoveredWsCard != &card)
        hoveredWsCard->setFramed(false);
    hoveredWsCard = &card;
    hoveredWsAlive = card.token();
    card.setFramed(true);
}

// A right press on the list's empty area; a move over it takes the frame off.
void TFrmManageThemes::Impl::wsListMouseDown(const kit::MouseEvent& e) {
    if (isInitingWS || e.button != kit::MouseButton::Right)
        return;
    prepareRefreshMenu();
    popup(pmrefresh, lboxWS->localToScreen(e.point));
}

void TFrmManageThemes::Impl::wsListMouseMove() {
    if (hoveredWsCard && hoveredWsAlive.isAlive())
        hoveredWsCard->setFramed(false);
    hoveredWsCard = nullptr;
}

} // namespace Lumivo
