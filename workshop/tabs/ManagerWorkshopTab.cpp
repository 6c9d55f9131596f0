/*
 * Runs the WorkShop tab: a tool bar with the search controls and a busy indicator, a card list
 * with a hidden no-Steam label in the same area, the page bar, and a pop-up menu for cards.
 * InitSteam binds Steam's events. When a start-up attempt ends, DoSteamInited switches the
 * one-second callback pump, shows or hides the tab and updates the list, and while Steam runs it
 * also loads the names file and rebuilds the Installed list. Cards are kept by id in wsItemDic, so
 * previews and menu items reach the card that is listed now. Double clicks, card buttons and the
 * menu subscribe through the host and mark the card at once.
 */
#include "workshop/tabs/ManagerWorkshopTab.h"

#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerParts.h"
#include "workshop/ManagerStyles.h"
#include "shared/kStrings.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/TabControl.h"
#include "shared/uCfg.h"

#include <utility>

namespace Lumivo {

namespace {

using namespace ManagerParts;

constexpr std::int64_t kSteamPumpMs = 1000;

} // namespace

ManagerWorkshopTab::ManagerWorkshopTab(ManagerForm& owner)
    : m_owner(owner), tmSearchWS(owner.timers), m_search(tmSearchWS),
      m_pageBar(owner.dispatcher, owner.form.token()), tmSteam(owner.timers) {
    m_search.onSearch = [this] { UpdateListWS(); };
    m_search.onSortChange = [this] { sortChanged(); };
    m_pageBar.onPage = [this](int page) { goToPage(page); };
    // The step is added to the current page, so Next on page 3 asks goToPage for page 4.
    m_pageBar.onStep = [this](int delta) { goToPage(currentPageIndex + delta); };
    tmSteam.setInterval(kSteamPumpMs);
    // Each tick delivers Steam's pending callbacks, inside which the events and query completions
    // run; DoSteamInited turns the pump on or off.
    tmSteam.onTimer = [this] { m_owner.host.SteamUpdateCallbacks(); };
}

// ---- the controls

void ManagerWorkshopTab::build(kit::TabItem& page) {
    m_page = &page;
    // The top tool bar and the bottom page bar are placed before the client area, which takes the
    // room left between them.
    buildToolBar(toolBar(page, "toolBarWS"));
    m_pageBar.build(page);
    auto& area = page.addPlaced<kit::Layout>({.name = "listAreaWS", .align = kit::Align::Client});
    buildList(area);
    buildMenu();
}

void ManagerWorkshopTab::buildToolBar(kit::Control& bar) {
    m_search.build(bar, {.edit = "edtSearchWS", .go = "btSearchWS", .clear = {}, .sort = "combSortWS"});
    m_aniLoading = &bar.addPlaced<kit::BusyIndicator>({.name = "aniLoading",
                                                       .align = kit::Align::Left,
                                                       .size = {kButtonSize, kButtonSize},
                                                       .margins = kMargins},
                                                      m_owner.animations);
    // Width 0 with Client align: the label takes whatever width the bar has left after the
    // indicator.
    m_search.addLabel(bar, "lbHintWS", kit::Align::Client, 0);
}

void ManagerWorkshopTab::buildList(kit::Control& area) {
    auto& list = area.addPlaced<kit::ListBox>(
        {.name = "lboxWS", .align = kit::Align::Contents, .size = {0, 0}, .margins = kMargins});
    m_lboxWS = &list;
    list.setItemWidth(m_owner.kind.look.cardSize.width);
    list.setItemHeight(m_owner.kind.look.cardSize.height);
    list.setItemStyle(ManagerStyles::kWorkshopCardStyle);
    // A selection, a wheel turn or a resize can bring other cards into view, so each one schedules
    // the thumbnail check.
    list.onChange = [this](kit::ListBox&) { scheduleWsThumbnailCheck(); };
    list.onItemDblClick = [this](kit::ListBox&, kit::ListBoxItem& item) {
        wsItemDblClick(static_cast<WorkshopCard&>(item));
    };
    list.onMouseDown = [this](kit::Control&, kit::MouseEvent& e) { wsListMouseDown(e); };
    list.onMouseMove = [this](kit::Control&, kit::MouseEvent&) { wsListMouseMove(); };
    list.onMouseWheel = [this](kit::Control&, kit::MouseWheelEvent&) { scheduleWsThumbnailCheck(); };
    list.onResized = [this](kit::Control&) { scheduleWsThumbnailCheck(); };
    // The no-Steam message occupies the list's area and stays hidden until it is needed.
    auto& noSteam = area.addPlaced<kit::Label>(
        {.name = "lbNoSteam", .align = kit::Align::Contents, .size = {0, 0}, .margins = kMargins});
    m_lbNoSteam = &noSteam;
    noSteam.textSettings().change([](kit::TextSettings& s) {
        s.horzAlign = kit::TextAlign::Center;
        s.font.size = 16;
        s.fontColor = kit::MakeColor(110, 116, 126);
    });
    noSteam.setCursor(kit::Cursor::HandPoint);
    noSteam.onClick = [this](kit::Control&) {
        // Clicking the message opens the application's store page.
        m_owner.host.OpenURL(WorkshopPages::StorePageUrl(uCfg::G_SteamAppID));
    };
    noSteam.setVisible(false);
}

void ManagerWorkshopTab::buildMenu() {
    const auto item = [this](ManagerMenuId id) {
        // Each item runs runWsMenuItem with its own id; the captions are set in RefreshLang.
        return kit::MenuItem::command(id, {}, [this, id] { runWsMenuItem(id); });
    };
    pmws = kit::Menu({item(kMiSubscribe), item(kMiUnSubscribe), item(kMiComment), kit::MenuItem::line(),
                      item(kMiRefreshWS2)});
}

void ManagerWorkshopTab::RefreshLang() {
    using KLang::lang;
    m_page->setText(lang("WorkShop"));
    m_search.label().setText(lang("LOADING") + "...");
    pmws.setCaption(kMiRefreshWS2, lang("Refresh"));
    m_search.setHint(lang("Search") + "...");
    // setSortItems keeps the chosen index, so the sort order survives a change of language.
    m_search.setSortItems({lang("Sort by Date"), lang("Sort by Name"), lang("Sort by Popular")});
    pmws.setCaption(kMiSubscribe, lang("Subscribe"));
    pmws.setCaption(kMiUnSubscribe, lang("UnSubscribe"));
    pmws.setCaption(kMiComment, lang("Comment"));
    m_lbNoSteam->setText(lang("Unable to Connect to Steam") + "\r\n" +
                         lang("Please Confirm That You Have Installed and Running Steam"));
    m_pageBar.setTexts(lang("Prev"), lang("Next"));
}

// ---- Steam

// The start-up may end at once, inside a click on a card the list then rebuilds: its end is
// handled after that click.
void ManagerWorkshopTab::InitSteam() {
    ManagerTabsHost::SteamEvents events;
    events.inited = [this, &dispatcher = m_owner.dispatcher, alive = m_owner.form.token()] {
        dispatcher.post(alive, [this] { DoSteamInited(); });
    };
    // The other events only refresh, through the owner's guard, with no posting.
    events.subscribed = m_owner.guarded([this] { m_owner.miRefreshClick(); });
    events.unsubscribed = m_owner.guarded([this] { m_owner.miRefreshClick(); });
    events.installed = m_owner.guarded([this] { m_owner.miRefreshClick(); });
    m_owner.host.InitSteam(std::move(events));
}

// The callback pump runs exactly while Steam does; the subscriptions join the Installed list,
// titled from the names file of Steam's application id, known from now on.
void ManagerWorkshopTab::DoSteamInited() {
    const bool running = m_owner.host.IsSteamInited();
    tmSteam.setEnabled(running);
    // The tab is visible only while Steam runs; a pending wish to open it is honoured once, and
    // the exchange clears it.
    m_page->setTabVisible(running);
    if (running && std::exchange(m_workShopTabWanted, false))
        m_owner.tabs().setActiveTab(*m_page);
    // The list updates whether or not Steam runs; only the names and the Installed list wait for a
    // running Steam.
    UpdateListWS();
    if (!running)
        return;
    // Names are loaded before InitLocalList, so the subscriptions that join the Installed list get
    // their titles.
    LoadSteamWorkshopDic();
    m_owner.installed().InitLocalList();
}

void ManagerWorkshopTab::refreshWorkshop() {
    InitSteam();
    m_owner.host.RestartWorkshopHelper();
}

// ---- the names file and previews

// A names file that is missing or unreadable leaves the names as they were.
void ManagerWorkshopTab::LoadSteamWorkshopDic() {
    const std::string folder = m_owner.host.WorkshopCacheFolder(ManagerTabsHost::WorkshopAppId::Wrapper);
    // An unknown cache folder, as Steam's id is before Steam runs, leaves the names alone.
    if (folder.empty())
        return;
    const KJson::Document names =
        KJson::Document::load(FileIO::WithTrailingDelimiter(folder) + std::string(WorkshopPages::kNamesFile));
    // Only a loaded JSON array replaces jsWorkshop.
    if (names.loaded() && names.tree().is_array())
        jsWorkshop = names.tree();
}

std::string ManagerWorkshopTab::getWorkshopItemNameById(std::string_view id) const {
    return WorkshopPages::ItemName(jsWorkshop, id);
}

std::map<std::string, std::string>
ManagerWorkshopTab::downloadingTitles(const std::vector<ThemeItems::SubscribedItem>& items) const {
    std::map<std::string, std::string> titles;
    // Every subscription whose state is not installed gets an entry keyed by its id and titled
    // from the names file; installed ones are left out.
    for (const ThemeItems::SubscribedItem& item : items)
        if (item.state != "installed")
            titles[item.id] = getWorkshopItemNameById(item.id);
    return titles;
}

// The helper has written the item's preview: its card, when listed, shows it.
void ManagerWorkshopTab::UpdatePreviewById(std::string_view id) {
    // The id is trimmed before lookup, and ids with no listed card are ignored.
    const auto found = wsItemDic.find(kStrings::Trim(id));
    if (found == wsItemDic.end())
        return;
    found->second->claimThumbnailRequest();
    // Loaded from the Wrapper id's cache folder, the one holding the helper's previews.
    loadWsThumbnail(*found->second, ManagerTabsHost::WorkshopAppId::Wrapper);
}

// ---- the items

void ManagerWorkshopTab::subscribe(WorkshopCard& card) {
    m_owner.host.Subscribe(card.id());
    // The card is marked at once, without waiting for Steam's subscribed event.
    card.setSubscribed(true);
}

void ManagerWorkshopTab::unsubscribe(WorkshopCard& card) {
    m_owner.host.Unsubscribe(card.id());
    card.setSubscribed(false);
}

void ManagerWorkshopTab::wsItemDblClick(WorkshopCard& card) {
    // Ignored while the list is initing or when the card's id is blank.
    if (isInitingWS || kStrings::Trim(card.id()).empty())
        return;
    if (card.isSubscribed())
        unsubscribe(card);
    else
        subscribe(card);
}

// A blank id opens the application's Workshop page.
void ManagerWorkshopTab::openItemPage(const std::string& id) {
    m_owner.host.OpenURL(WorkshopPages::ItemPageUrl(id, uCfg::G_SteamAppID));
}

void ManagerWorkshopTab::openPreview(const std::string& id) {
    const std::string folder = m_owner.host.WorkshopCacheFolder(ManagerTabsHost::WorkshopAppId::Wrapper);
    // Does nothing when the cache folder is unknown or the id is blank.
    if (!folder.empty() && !kStrings::Trim(id).empty())
        m_owner.host.OpenWithShell(WorkshopPages::PreviewFile(folder, id));
}

void ManagerWorkshopTab::WsButtonClicked(WorkshopCard& card, WorkshopButton button) {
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
        // Download only subscribes; the card buttons start no other fetch.
        subscribe(card);
        break;
    }
}

// ---- the pop-up menu and the mouse

void ManagerWorkshopTab::prepareWsMenu(const WorkshopCard& card) {
    // The id is kept rather than the card, and runWsMenuItem looks the card up again in wsItemDic.
    m_menuWsId = card.id();
    // Exactly one of Subscribe and UnSubscribe shows, chosen by the card's state.
    pmws.setVisible(kMiSubscribe, !card.isSubscribed());
    pmws.setVisible(kMiUnSubscribe, card.isSubscribed());
}

void ManagerWorkshopTab::runWsMenuItem(kit::MenuItem::Id id) {
    // Refresh acts on the whole tab and needs no card.
    if (id == kMiRefreshWS2) {
        refreshWorkshop();
        return;
    }
    const auto listed = wsItemDic.find(m_menuWsId);
    // The card may no longer be listed; the host call still goes by the id, and only a listed card
    // is marked.
    WorkshopCard* card = listed != wsItemDic.end() ? listed->second : nullptr;
    if (id == kMiComment) {
        // Comment runs even while the Installed list inits; with a blank id it opens the
        // application's Workshop page.
        openItemPage(m_menuWsId);
    } else if (m_owner.installed().isIniting() || kStrings::Trim(m_menuWsId).empty()) {
        return;
    } else if (id == kMiSubscribe) {
        m_owner.host.Subscribe(m_menuWsId);
        if (card)
            card->setSubscribed(true);
    } else if (id == kMiUnSubscribe) {
        m_owner.host.Unsubscribe(m_menuWsId);
        if (card)
            card->setSubscribed(false);
    }
}

void ManagerWorkshopTab::WsCardPressed(WorkshopCard& card, const kit::MouseEvent& e) {
    // Only right presses act, and none while either list is initing.
    if (isInitingWS || m_owner.installed().isIniting() || e.button != kit::MouseButton::Right)
        return;
    // The pressed card is selected, so the menu's target is the selected card.
    m_lboxWS->setItemIndex(card.itemIndex());
    prepareWsMenu(card);
    m_owner.popup(pmws, card.localToScreen(e.point));
}

void ManagerWorkshopTab::WsCardHovered(WorkshopCard& card) {
    // The token tells whether the card framed before still exists, since a rebuilt list may have
    // destroyed it; a dead card's frame is left alone.
    if (m_hoveredWsCard && m_hoveredWsAlive.isAlive() && m_hoveredWsCard != &card)
        m_hoveredWsCard->setFramed(false);
    m_hoveredWsCard = &card;
    m_hoveredWsAlive = card.token();
    card.setFramed(true);
}

// A right press on the list's empty area; a move over it takes the frame off.
void ManagerWorkshopTab::wsListMouseDown(const kit::MouseEvent& e) {
    if (isInitingWS || e.button != kit::MouseButton::Right)
        return;
    m_owner.popupRefreshMenu(m_lboxWS->localToScreen(e.point));
}

void ManagerWorkshopTab::wsListMouseMove() {
    // Any move over the list itself clears the hover frame, and a card's own hover sets it again.
    if (m_hoveredWsCard && m_hoveredWsAlive.isAlive())
        m_hoveredWsCard->setFramed(false);
    m_hoveredWsCard = nullptr;
}

} // namespace Lumivo
