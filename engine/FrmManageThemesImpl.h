// The theme manager's controls, state and behaviour behind TFrmManageThemes, spread over
// FrmManageThemes.cpp (showing, scanning, the list, search and sort), FrmManageThemesLayout.cpp
// (the controls and their texts), FrmManageThemesMonitors.cpp (the monitors drawer) and
// FrmManageThemesActions.cpp (apply, the item actions, pop-up menus and keys).
#pragma once

#include "FrmManageThemes.h"
#include "KJson.h"
#include "ManagerCards.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/time/Dispatcher.h"
#include "kit/time/Timer.h"
#include "kit/ui/Menu.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class ComboBox;
class Drawer;
class Edit;
class Label;
class ListBox;
class SpeedButton;
class TabControl;
class TabItem;
} // namespace kit

namespace Lumivo {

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
};

struct TFrmManageThemes::Impl final : ThemeCardOwner {
    Impl(TFrmManageThemes& self, kit::FormServices& services, kit::TimerService& timers, ManagerHost& host,
         kit::Dialogs& dialogs);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // ---- FrmManageThemes.cpp
    void Open(ManagerTab tab);
    void InitLocalList();
    void scanFinished(std::vector<ThemeItems::TItemInfo> items);
    void Updatelist();
    void addCard(const ThemeItems::TItemInfo& item);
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

    // ---- FrmManageThemesWorkshop.cpp
    void LoadSteamWorkshopDic();
    std::string getWorkshopItemNameById(std::string_view id) const;
    std::map<std::string, std::string> downloadingTitles(const std::vector<ThemeItems::SubscribedItem>& items) const;

    // ---- FrmManageThemesLayout.cpp
    void buildControls();
    void buildToolBar(kit::Control& page);
    void buildInstalledPage(kit::TabItem& page);
    void buildDrawer();
    void buildMenus();
    void RefreshLang();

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
    void applyCard(const ThemeCard& card);
    void deleteCard(ThemeCard& card);
    std::optional<ThemeItems::ActionTarget> existingTarget(const ThemeCard& card);
    void exportCard(const ThemeCard& card);
    void openCardFolder(const ThemeCard& card);
    void editCard(const ThemeCard& card);
    void submitCard(const ThemeCard& card);
    bool maySubmit(const ThemeCard& card) const;
    void uploadToGallery(bool everyListed);
    void prepareItemMenu(const ThemeCard& card);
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

    kit::Menu pmitem;
    kit::Menu pmrefresh;
    kit::Timer tmrefresh;
    kit::Timer tmSearchInstalled;
    kit::Timer tmshow;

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
    ThemeCard* hoveredCard = nullptr; // not owned: checked through hoveredAlive
    kit::AliveToken hoveredAlive;
    std::string searchHint; // the edit's cue while it shows

    // The WorkShop tab.
    KJson::Json jsWorkshop = KJson::Json::array(); // the names file
};

} // namespace Lumivo
