// The theme manager's controls, state and behaviour behind TFrmManageThemes, spread over
// FrmManageThemes.cpp (showing, scanning, the list, search and sort), FrmManageThemesLayout.cpp
// (the controls and their texts), FrmManageThemesMonitors.cpp (the monitors drawer),
// FrmManageThemesActions.cpp (apply, the item actions, pop-up menus and keys),
// FrmManageThemesWorkshop.cpp (Steam, the names file, the WorkShop items' actions) and
// FrmManageThemesWorkshopList.cpp (the WorkShop list: queries, page files, paging, search, sort)
// and FrmManageThemesOnline.cpp (the gallery's pages, search and package downloads).
#pragma once

#include "FrmManageThemes.h"
#include "KJson.h"
#include "ManagerCards.h"
#include "WorkshopCard.h"
#include "WorkshopPages.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/time/Dispatcher.h"
#include "kit/time/Timer.h"
#include "kit/ui/Menu.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {
class BusyIndicator;
class ComboBox;
class Drawer;
class Edit;
class Label;
class Layout;
class ListBox;
class SpeedButton;
class TabControl;
class TabItem;
class WebView;
} // namespace kit

namespace Lumivo {

class DownloadCard;

// Menu item ids of the two pop-up menus.
enum ManagerMenuId : kit::MenuItem::Id {
    kMiAdd = 1,
    kMiEdit,
    kMiDel,
    kMiPackage,
    kMiOpenFolder,
    kMiRefresh,
    kMiSubmitWS,
    kMiRefresh2,
    kMiRefreshWs,
    kMiSubscribe,
    kMiUnSubscribe,
    kMiComment,
    kMiRefreshWS2,
};

struct TFrmManageThemes::Impl final : ThemeCardOwner, WorkshopCardOwner {
    Impl(TFrmManageThemes& self, kit::FormServices& services, kit::TimerService& timers, ManagerHost& host,
         kit::Dialogs& dialogs);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // ---- FrmManageThemes.cpp
    void Open(ManagerTab tab);
    void InitLocalList();
    void scanFinished(std::vector<ThemeItems::TItemInfo> items);
    void Updatelist();
    void selectAfterRebuild();
    void updateFrames();
    void requestVisibleThumbnails();
    void scheduleThumbnailCheck();
    void searchChanged();
    void runSearch();
    void clearSearch();
    void searchFocusChanged(bool focused);
    void sortChanged();
    void closeQuery(kit::CloseQueryEvent& e);
    std::string searchText() const;

    // ---- FrmManageThemesOnline.cpp
    std::string categoryPage(std::string_view tid) const;
    void GoByTID(const std::string& tid);
    void prepareOnline();
    std::string searchTextOnline() const;
    void updateSearchButtonsOnline();
    void runSearchOnline();
    void clearSearchOnline();
    void updateHistoryButtons();
    void pageStarted();
    void pageFinished();
    void pageFinishedIndicator();
    void showBrowser();
    void onlineTabSelected();
    void beforeFileDownload(const std::string& url, bool& cancel);
    void StartDownFile(const std::string& url);
    void downloadFinished(DownloadCard& row, const DownloadRow::Outcome& outcome);
    void OnItemBtCloseClick(DownloadCard& row);
    void removeDownloadRowLater(DownloadCard& row);
    int UpdateTiOnlineText();
    int runningDownloads() const;

    // ---- FrmManageThemesWorkshop.cpp
    void InitSteam();
    void DoSteamInited();
    void refreshWorkshop();
    void LoadSteamWorkshopDic();
    std::string getWorkshopItemNameById(std::string_view id) const;
    std::map<std::string, std::string> downloadingTitles(const std::vector<ThemeItems::SubscribedItem>& items) const;
    void UpdatePreviewById(std::string_view id);
    void subscribe(WorkshopCard& card);
    void unsubscribe(WorkshopCard& card);
    void openItemPage(const std::string& id);
    void openPreview(const std::string& id);
    void prepareWsMenu(const WorkshopCard& card);
    void runWsMenuItem(kit::MenuItem::Id id);
    void wsListMouseDown(const kit::MouseEvent& e);
    void wsListMouseMove();
    void wsItemDblClick(WorkshopCard& card);

    // WorkshopCardOwner.
    void WsCardPressed(WorkshopCard& card, const kit::MouseEvent& e) override;
    void WsCardHovered(WorkshopCard& card) override;
    void WsButtonClicked(WorkshopCard& card, WorkshopButton button) override;

    // ---- FrmManageThemesWorkshopList.cpp
    void UpdateListWS();
    void showPageWS(int page);
    bool showCachedPage(int page);
    void DoOnWorkshopQueryCompleted(const KSteamData::QueryPage& page, bool cached);
    void queryFailed();
    void rebuildListWS(const KJson::Json& results, int page);
    void UpdateWorkshopPageButtons(const WorkshopPages::Paging& paging);
    void placePageButtons();
    void goToPage(int page);
    void sendQuery(int page, std::function<void(const KSteamData::QueryPage&)> done);
    std::string pageFile(int page) const;
    void savePageFile(const KSteamData::QueryPage& page) const;
    WorkshopCardTexts cardTexts() const;
    void requestVisibleWsThumbnails();
    void scheduleWsThumbnailCheck();
    void loadWsThumbnail(WorkshopCard& card, ManagerHost::WorkshopAppId cache);
    std::string searchTextWS() const;
    void searchChangedWS();
    void runSearchWS();
    void searchFocusChangedWS(bool focused);
    void sortChangedWS();

    // A handler that does nothing once the form is gone: Steam may answer after it.
    template <class F> auto guarded(F handler) {
        return [alive = form.token(), handler = std::move(handler)](auto&&... args) {
            if (alive.isAlive())
                handler(std::forward<decltype(args)>(args)...);
        };
    }

    // ---- FrmManageThemesLayout.cpp
    void buildControls();
    void buildToolBar(kit::Control& page);
    void buildInstalledPage(kit::TabItem& page);
    void buildDrawer();
    void buildWorkShopPage(kit::TabItem& page);
    void buildWorkShopToolBar(kit::Control& bar);
    void buildPageBar(kit::Control& page);
    void buildOnlinePage(kit::TabItem& page);
    void buildOnlineToolBar(kit::Control& bar);
    void buildMenus();
    void RefreshLang();
    void RefreshLangWS();

    // ---- FrmManageThemesMonitors.cpp
    void UpdatelistMonitor();
    void addMonitorCard(int monitor, bool numbered);
    void updateMonitorFrames();
    void monitorClicked(int index);
    void clearMonitor(int monitor);
    void layoutChanged();
    void showMonitorButton();
    void openDrawerIfSeveralMonitors();

    // ---- FrmManageThemesActions.cpp
    ThemeCard* selectedCard() const;
    // The card under the mouse, nullptr for none (or gone).
    ThemeCard* hovered() const { return hoveredAlive.isAlive() ? hoveredCard : nullptr; }
    void forgetHovered() {
        hoveredCard = nullptr;
        hoveredAlive = {};
    }
    void applyCard(const ThemeCard& card);
    bool playJustApplied(const ThemeCard& card) const;
    void deleteCard(ThemeCard& card);
    std::optional<ThemeItems::ActionTarget> existingTarget(const ThemeCard& card);
    void exportCard(const ThemeCard& card);
    void openCardFolder(const ThemeCard& card);
    void editCard(const ThemeCard& card);
    void submitCard(const ThemeCard& card);
    bool maySubmit(const ThemeCard& card) const;
    void uploadToGallery(bool everyListed);
    void prepareItemMenu(ThemeCard& card);
    void prepareRefreshMenu();
    void popup(kit::Menu& menu, kit::PointF screen);
    void listKeyDown(kit::KeyEvent& e);
    void listMouseDown(const kit::MouseEvent& e);
    bool ask(const std::string& question);
    void tell(const std::string& message);
    void runMenuItem(kit::MenuItem::Id id);

    // ThemeCardOwner.
    void CardPressed(ThemeCard& card, const kit::MouseEvent& e) override;
    void CardHovered(ThemeCard& card) override;
    void PlayClicked(ThemeCard& card) override;
    void PlayPressed(ThemeCard& card, const kit::MouseEvent& e) override;

    TFrmManageThemes& self;
    kit::Form& form;
    ManagerHost& host;
    kit::Dialogs& dialogs;
    kit::Dispatcher& dispatcher;
    kit::TimerService& timers;
    kit::AnimationDriver animations;

    // Controls: not owned, in the form's tree.
    kit::Drawer* mvMonitors = nullptr;
    kit::TabControl* tabs = nullptr;
    kit::TabItem* tabInstalled = nullptr;
    kit::TabItem* tabWorkShop = nullptr;
    kit::TabItem* tabOnline = nullptr;
    kit::Edit* edtSearch = nullptr;
    kit::SpeedButton* btSearch = nullptr;
    kit::SpeedButton* btClear = nullptr;
    kit::ComboBox* combSort = nullptr;
    kit::Label* lbFilter = nullptr;
    kit::SpeedButton* btSelMonitor = nullptr;
    kit::SpeedButton* btNew = nullptr;
    kit::SpeedButton* btDown = nullptr;
    kit::SpeedButton* btFilter = nullptr;
    kit::Label* lbloading = nullptr;
    kit::ListBox* lbox = nullptr;
    kit::Label* lbSelMonitor = nullptr;
    kit::ListBox* lboxMonitors = nullptr;
    kit::Label* lbLayout = nullptr;
    kit::ComboBox* combLayout = nullptr;
    kit::SpeedButton* btHideMvMonitor = nullptr;
    kit::Edit* edtSearchWS = nullptr;
    kit::SpeedButton* btSearchWS = nullptr;
    kit::ComboBox* combSortWS = nullptr;
    kit::Label* lbHintWS = nullptr;
    kit::BusyIndicator* aniLoading = nullptr;
    kit::ListBox* lboxWS = nullptr;
    kit::Label* lbNoSteam = nullptr;
    kit::Layout* plWorkshopPageButtons = nullptr;
    kit::Layout* layPageButtons = nullptr;
    kit::SpeedButton* btPrev = nullptr;
    kit::SpeedButton* btNext = nullptr;
    kit::Edit* edtSearchOnline = nullptr;
    kit::SpeedButton* btSearchOnline = nullptr;
    kit::SpeedButton* btClearOnline = nullptr;
    kit::SpeedButton* btBack = nullptr;
    kit::SpeedButton* btForward = nullptr;
    kit::SpeedButton* btHome = nullptr;
    kit::BusyIndicator* aniOnline = nullptr;
    kit::WebView* wb = nullptr;
    kit::ListBox* lboxDown = nullptr;

    kit::Menu pmitem;
    kit::Menu pmrefresh;
    kit::Timer tmrefresh;
    kit::Timer tmSearchInstalled;
    kit::Timer tmshow;
    kit::Menu pmws;
    kit::Timer tmSearchWS;
    kit::Timer tmSteam;
    kit::Timer tmWbShow;

    // The Installed list and its rebuilding: list and combo events do nothing while isIniting.
    bool isIniting = true;
    bool wasShown = false;
    bool isInitingLocalList = false;
    bool rescanRequested = false; // asked for while a scan ran: runs once it ends
    bool thumbnailCheckPosted = false;
    std::vector<ThemeItems::TItemInfo> mItemList;
    std::vector<std::string> allTags; // every tag met while scanning
    std::string sortBy = "date";
    int curMonitorIndex = 0;
    std::string curPlayItemFolderName;
    std::int64_t playClickedMs = 0; // when the play picture last applied, on the services' clock
    ThemeCard* hoveredCard = nullptr; // not owned: checked through hoveredAlive
    kit::AliveToken hoveredAlive;
    // The card the item menu was opened on: its choice acts on that card only, even when the
    // list was rebuilt while the menu showed.
    ThemeCard* menuCard = nullptr; // not owned: checked through menuCardAlive
    kit::AliveToken menuCardAlive;
    std::string searchHint; // the edit's cue while it shows

    // The WorkShop tab: list and combo events do nothing while isInitingWS.
    KJson::Json jsWorkshop = KJson::Json::array(); // the names file
    bool isInitingWS = false;
    bool workShopTabWanted = false; // opened on it before Steam ran: selected once it does
    bool wsThumbnailCheckPosted = false;
    std::string curAssetKind = "LiveWallpaper";
    int currentPageIndex = 1;
    std::string WSSortBy = "date";
    bool sortByPopular = false;
    std::string queriedSearchWS; // the search the shown pages answer; another goes to page 1
    std::string searchHintWS;
    std::vector<std::string> workshopSubscribedItemSl;
    std::map<std::string, WorkshopCard*> wsItemDic; // the listed cards (not owned) by id
    // The item the WorkShop menu was opened on, by id: a page shown while the menu was open
    // replaced its card, not the item.
    std::string menuWsId;
    // The page whose result the list shows; the page asked for next goes back to it on a failure.
    int shownPageWS = 1;
    WorkshopCard* hoveredWsCard = nullptr;          // not owned: checked through hoveredWsAlive
    kit::AliveToken hoveredWsAlive;

    // The Online tab: the gallery category last browsed.
    std::string curTID;
    std::string searchHintOnline;
};

} // namespace Lumivo
