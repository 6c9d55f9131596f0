// The manager's WorkShop tab, shown while Steam runs: Steam's start-up and events, the names
// file and previews the workshop helper writes, the list of one queried page (its page file shown
// at once while the live result comes, the next page fetched ahead), the page bar, search and
// sort, and what the user does to the items.
#pragma once

#include "workshop/tabs/ManagerTabsHost.h"
#include "shared/KJson.h"
#include "shared/KSteamData.h"
#include "workshop/tabs/ManagerPageBar.h"
#include "workshop/tabs/ManagerSearchBar.h"
#include "workshop/ThemeItems.h"
#include "workshop/tabs/WorkshopCard.h"
#include "workshop/WorkshopPages.h"
#include "kit/base/Liveness.h"
#include "kit/time/Timer.h"
#include "kit/ui/Menu.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class BusyIndicator;
class Label;
class ListBox;
class TabItem;
} // namespace kit

namespace Lumivo {

class ManagerForm;

class ManagerWorkshopTab final : public WorkshopCardOwner {
public:
    explicit ManagerWorkshopTab(ManagerForm& owner);
    ManagerWorkshopTab(const ManagerWorkshopTab&) = delete;
    ManagerWorkshopTab& operator=(const ManagerWorkshopTab&) = delete;

    void build(kit::TabItem& page);
    void RefreshLang();

    // Starts Steam unless it runs; the tab shows once it does.
    void InitSteam();
    // Asked for before Steam ran: the tab is chosen once it does.
    void setWanted(bool wanted) { m_workShopTabWanted = wanted; }
    // The workshop helper's reports: its names file, and an item's preview.
    void LoadSteamWorkshopDic();
    void UpdatePreviewById(std::string_view id);
    // The titles of the subscriptions Steam has not finished installing, from the names file.
    std::map<std::string, std::string>
    downloadingTitles(const std::vector<ThemeItems::SubscribedItem>& items) const;
    // Steam started again, and the helper with it.
    void refreshWorkshop();
    // The cards on screen ask for their pictures once the page shows.
    void scheduleWsThumbnailCheck();

    kit::TabItem& page() { return *m_page; }
    kit::ListBox& lboxWS() { return *m_lboxWS; }

private:
    void buildToolBar(kit::Control& bar);
    void buildList(kit::Control& area);
    void buildMenu();

    // ---- Steam, the names file, the items (ManagerWorkshopTab.cpp)
    void DoSteamInited();
    std::string getWorkshopItemNameById(std::string_view id) const;
    void subscribe(WorkshopCard& card);
    void unsubscribe(WorkshopCard& card);
    void openItemPage(const std::string& id);
    void openPreview(const std::string& id);
    void prepareWsMenu(const WorkshopCard& card);
    void runWsMenuItem(kit::MenuItem::Id id);
    void wsListMouseDown(const kit::MouseEvent& e);
    void wsListMouseMove();
    void wsItemDblClick(WorkshopCard& card);
    void sortChanged();

    // WorkshopCardOwner.
    void WsCardPressed(WorkshopCard& card, const kit::MouseEvent& e) override;
    void WsCardHovered(WorkshopCard& card) override;
    void WsButtonClicked(WorkshopCard& card, WorkshopButton button) override;

    // ---- the page shown (ManagerWorkshopTabPages.cpp)
    void UpdateListWS();
    void showPageWS(int page);
    bool showCachedPage(int page);
    void DoOnWorkshopQueryCompleted(const KSteamData::QueryPage& page, bool cached);
    void queryFailed();
    void rebuildListWS(const KJson::Json& results, int page);
    void goToPage(int page);
    void sendQuery(int page, std::function<void(const KSteamData::QueryPage&)> done);
    std::string pageFile(int page) const;
    void savePageFile(const KSteamData::QueryPage& page) const;
    WorkshopCardTexts cardTexts() const;
    void requestVisibleWsThumbnails();
    void loadWsThumbnail(WorkshopCard& card, ManagerTabsHost::WorkshopAppId cache);
    void showLoading(bool shown);

    ManagerForm& m_owner;
    kit::Timer tmSearchWS; // the search, once typing paused
    ManagerSearchBar m_search;
    ManagerPageBar m_pageBar;
    kit::Menu pmws;
    kit::Timer tmSteam; // Steam's callback pump, running exactly while Steam does

    // Controls: not owned, in the form's tree.
    kit::TabItem* m_page = nullptr;
    kit::BusyIndicator* m_aniLoading = nullptr;
    kit::ListBox* m_lboxWS = nullptr;
    kit::Label* m_lbNoSteam = nullptr;

    // List and combo events do nothing while the list is rebuilt.
    bool isInitingWS = false;
    KJson::Json jsWorkshop = KJson::Json::array(); // the names file
    bool m_workShopTabWanted = false;
    bool m_wsThumbnailCheckPosted = false;
    int currentPageIndex = 1;
    std::string WSSortBy = "date";
    bool m_sortByPopular = false;
    std::string m_queriedSearch; // the search the shown pages answer; another goes to page 1
    std::vector<std::string> workshopSubscribedItemSl;
    std::map<std::string, WorkshopCard*> wsItemDic; // the listed cards (not owned) by id
    // The item the menu was opened on, by id: a page shown while the menu was open replaced its
    // card, not the item.
    std::string m_menuWsId;
    // The page whose result the list shows; the page asked for next goes back to it on a failure.
    int m_shownPageWS = 1;
    WorkshopCard* m_hoveredWsCard = nullptr; // not owned: checked through m_hoveredWsAlive
    kit::AliveToken m_hoveredWsAlive;
};

} // namespace Lumivo
