// The manager's Installed tab: the local items and the installed Workshop items, scanned in
// the background, listed in the chosen order and filtered by the search; what the user does to
// them (apply, delete, export, open the folder, edit, submit), their pop-up menu and the keys.
#pragma once

#include "workshop/tabs/ManagerCards.h"
#include "workshop/tabs/ManagerSearchBar.h"
#include "workshop/ThemeItems.h"
#include "kit/base/Liveness.h"
#include "kit/time/Timer.h"
#include "kit/ui/Menu.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Label;
class ListBox;
class SpeedButton;
class TabItem;
} // namespace kit

namespace Lumivo {

class ManagerForm;

class ManagerInstalledTab final : public ThemeCardOwner {
public:
    explicit ManagerInstalledTab(ManagerForm& owner);
    ManagerInstalledTab(const ManagerInstalledTab&) = delete;
    ManagerInstalledTab& operator=(const ManagerInstalledTab&) = delete;

    void build(kit::TabItem& page);
    void RefreshLang();

    // Scans in the background and rebuilds the list once the result is back; a request while a
    // scan runs is remembered and runs after it.
    void InitLocalList();
    // Rebuilds the list from the last scan; list and combo events do nothing meanwhile.
    void Updatelist();
    // Before a first showing: the list is built anew, and waits for it.
    void startIniting() { m_isIniting = true; }
    bool isIniting() const { return m_isIniting; }
    // The entries of the last scan, in the list's order.
    const std::vector<ThemeItems::TItemInfo>& items() const { return mItemList; }

    kit::TabItem& page() { return *m_page; }
    kit::ListBox& lbox() { return *m_lbox; }
    // The label over the list until its first showing.
    kit::Label& lbloading() { return *m_lbloading; }
    // The button that opens the monitors drawer, shown with several monitors only.
    kit::SpeedButton& btSelMonitor() { return *m_btSelMonitor; }
    // The Create button, which only the theme manager shows.
    kit::SpeedButton& btNew() { return *m_btNew; }

private:
    void buildToolBar(kit::Control& bar);
    void buildList(kit::Control& area);
    void buildMenu();

    void scanFinished(std::vector<ThemeItems::TItemInfo> items);
    void selectAfterRebuild();
    void updateFrames();
    void requestVisibleThumbnails();
    void scheduleThumbnailCheck();
    void sortChanged();

    ThemeCard* selectedCard() const;
    // The card under the mouse, nullptr for none (or gone).
    ThemeCard* hovered() const { return m_hoveredAlive.isAlive() ? m_hoveredCard : nullptr; }
    void forgetHovered();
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
    void runMenuItem(kit::MenuItem::Id id);
    void listKeyDown(kit::KeyEvent& e);
    void listMouseDown(const kit::MouseEvent& e);

    // ThemeCardOwner.
    void CardPressed(ThemeCard& card, const kit::MouseEvent& e) override;
    void CardHovered(ThemeCard& card) override;
    void PlayClicked(ThemeCard& card) override;
    void PlayPressed(ThemeCard& card, const kit::MouseEvent& e) override;

    ManagerForm& m_owner;
    kit::Timer tmSearchInstalled; // the search, once typing paused
    ManagerSearchBar m_search;
    kit::Menu pmitem;

    // Controls: not owned, in the form's tree.
    kit::TabItem* m_page = nullptr;
    kit::ListBox* m_lbox = nullptr;
    kit::Label* m_lbloading = nullptr;
    kit::SpeedButton* m_btSelMonitor = nullptr;
    kit::SpeedButton* m_btNew = nullptr;
    kit::SpeedButton* m_btDown = nullptr;
    kit::SpeedButton* m_btFilter = nullptr;

    bool m_isIniting = true;
    bool isInitingLocalList = false;
    bool m_rescanRequested = false; // asked for while a scan ran: runs once it ends
    bool m_thumbnailCheckPosted = false;
    std::vector<ThemeItems::TItemInfo> mItemList; // the last scan's
    std::vector<std::string> AllTagSl;            // every tag met while scanning
    std::string sortBy = "date";
    std::string curPlayItemFolderName;
    std::int64_t m_playClickedMs = 0;   // when the play picture last applied, on the services' clock
    ThemeCard* m_hoveredCard = nullptr; // not owned: checked through m_hoveredAlive
    kit::AliveToken m_hoveredAlive;
    // The card the item menu was opened on: its choice acts on that card only, even when the
    // list was rebuilt while the menu showed.
    ThemeCard* m_menuCard = nullptr; // not owned: checked through m_menuCardAlive
    kit::AliveToken m_menuCardAlive;
};

} // namespace Lumivo
