// Entries without a folder (Workshop items still downloading) are never applied, opened,
// exported, edited or submitted.
#include "workshop/tabs/ManagerInstalledTab.h"

#include "shared/FileIO.h"
#include "shared/KDateTime.h"
#include "shared/KLang.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerParts.h"
#include "workshop/ManagerStyles.h"
#include "workshop/tabs/ManagerWorkshopTab.h"
#include "shared/kStrings.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "shared/uCfg.h"

#include <memory>
#include <utility>

namespace Lumivo {

namespace {

using namespace ManagerParts;
namespace Glyph = ManagerStyles::Glyph;

// Key codes compared against KeyEvent::key in listKeyDown.
constexpr int kKeyF8 = 0x77;
constexpr int kKeyF9 = 0x78;
// Values of a card's Tag, which the constructor takes from ThemeItems::ItemTag: a subscribed Steam
// item, and the user's own theme that may be submitted.
constexpr int kTagSteam = 1;
constexpr int kTagSubmittable = 0;

// A whitespace-only folder path counts as none, like an empty one.
bool HasFolder(const ThemeCard& card) {
    return !kStrings::Trim(card.entry().folderPath).empty();
}

} // namespace

// m_search is built with tmSearchInstalled, so that timer must be declared before m_search for it
// to be constructed first.
ManagerInstalledTab::ManagerInstalledTab(ManagerForm& owner)
    : m_owner(owner), tmSearchInstalled(owner.timers), m_search(tmSearchInstalled) {
    // A search rebuilds the cards from mItemList without a rescan; a sort change goes through
    // sortChanged, which refuses it during a rebuild.
    m_search.onSearch = [this] { Updatelist(); };
    m_search.onSortChange = [this] { sortChanged(); };
}

// ---- the controls

void ManagerInstalledTab::build(kit::TabItem& page) {
    // Kept for RefreshLang and Updatelist, which set the tab's caption.
    m_page = &page;
    buildToolBar(toolBar(page, "toolBar"));
    // The list's own margins put it in line with the tool bar.
    auto& area = page.addPlaced<kit::Layout>({.name = "listArea", .align = kit::Align::Client});
    buildList(area);
    buildMenu();
}

void ManagerInstalledTab::buildToolBar(kit::Control& bar) {
    m_search.build(bar, {.edit = "edtSearch", .go = "btSearch", .clear = "btClear", .sort = "combSort"});
    m_search.addLabel(bar, "lbFilter", kit::Align::Left, 120);
    m_btNew = &pictureButton(bar, "btNew", kit::Align::Right, Glyph::kAdd, "+");
    m_btNew->onClick = [this](kit::Control&) { m_owner.host.CreateWallpaper(); };
    m_btSelMonitor = &pictureButton(bar, "btSelMonitor", kit::Align::Right, Glyph::kMonitor, "[ ]");
    m_btSelMonitor->onClick = [this](kit::Control&) { m_owner.site.chooseMonitor(); };
    m_btDown = &pictureButton(bar, "btDown", kit::Align::Right, Glyph::kDownload, "v");
    m_btDown->onClick = [this](kit::Control&) { m_owner.host.DownloadMoreThemes(); };
    m_btDown->setVisible(false);
    // The tag filter: nothing fills its tag list, so it stays hidden and every entry passes.
    m_btFilter = &button(bar, "btFilter", kit::Align::Right, "=");
    m_btFilter->setVisible(false);
}

void ManagerInstalledTab::buildList(kit::Control& area) {
    auto& list = area.addPlaced<kit::ListBox>(
        {.name = "lbox", .align = kit::Align::Contents, .size = {0, 0}, .margins = kMargins});
    m_lbox = &list;
    const ManagerListLook& look = m_owner.kind.look;
    list.setItemWidth(look.cardSize.width);
    list.setItemHeight(look.cardSize.height);
    list.setItemStyle(look.cardStyle);
    list.onChange = [this](kit::ListBox&) {
        // While Updatelist runs, the selection changes many times; selectAfterRebuild sets the
        // frames once afterwards.
        if (!m_isIniting)
            updateFrames();
        scheduleThumbnailCheck();
    };
    list.onItemDblClick = [this](kit::ListBox&, kit::ListBoxItem& item) {
        auto& card = static_cast<ThemeCard&>(item);
        // Keeps the second half of a double click from applying the same theme again right after a
        // click on the play picture.
        if (!m_isIniting && !playJustApplied(card))
            applyCard(card);
    };
    list.onMouseDown = [this](kit::Control&, kit::MouseEvent& e) { listMouseDown(e); };
    list.onMouseMove = [this](kit::Control&, kit::MouseEvent&) {
        // Over no card: no play picture shows.
        if (ThemeCard* card = hovered())
            card->setPlayShown(false);
        forgetHovered();
    };
    list.onMouseWheel = [this](kit::Control&, kit::MouseWheelEvent&) { scheduleThumbnailCheck(); };
    list.onResized = [this](kit::Control&) { scheduleThumbnailCheck(); };
    list.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) { listKeyDown(e); };
    auto& loading = area.addPlaced<kit::Label>(
        {.name = "lbloading", .align = kit::Align::Contents, .size = {0, 0}, .margins = kMargins});
    m_lbloading = &loading;
    loading.textSettings().change([](kit::TextSettings& s) {
        s.horzAlign = kit::TextAlign::Center;
        s.font.size = 16;
        s.fontColor = kit::MakeColor(110, 116, 126);
    });
}

void ManagerInstalledTab::buildMenu() {
    const auto item = [this](ManagerMenuId id) {
        return kit::MenuItem::command(id, {}, [this, id] { runMenuItem(id); });
    };
    pmitem = kit::Menu({item(kMiAdd), item(kMiEdit), item(kMiDel), kit::MenuItem::line(), item(kMiPackage),
                        item(kMiOpenFolder), kit::MenuItem::line(), item(kMiRefresh), item(kMiSubmitWS)});
}

void ManagerInstalledTab::RefreshLang() {
    using KLang::lang;
    m_btDown->setHint(lang("Download Wallpaper"));
    m_btNew->setHint(lang("Create Wallpaper"));
    m_lbloading->setText(lang("LOADING") + "...");
    pmitem.setCaption(kMiAdd, lang("Select"));
    pmitem.setCaption(kMiDel, lang("Delete"));
    pmitem.setCaption(kMiOpenFolder, lang(m_owner.kind.look.openFolderCaption));
    pmitem.setCaption(kMiRefresh, lang("Refresh"));
    pmitem.setCaption(kMiPackage, lang("Export"));
    m_page->setText(lang("Installed"));
    m_search.setHint(lang("Search") + "...");
    m_search.label().setText("");
    m_search.setSortItems({lang("Sort by Date"), lang("Sort by Name")});
    pmitem.setCaption(kMiSubmitWS, lang("Submit to WorkShop"));
    pmitem.setCaption(kMiEdit, lang("Edit"));
    m_btSelMonitor->setHint(lang("Choose Monitor"));
}

// ---- the scan

// Inputs are taken here, on the main thread; the result comes back through the dispatcher and is
// swapped in on the main thread, so the list is never read while a scan writes it.
void ManagerInstalledTab::InitLocalList() {
    // While a scan runs, further requests collapse into one flag, and scanFinished starts a single
    // rescan for them.
    if (isInitingLocalList) {
        m_rescanRequested = true;
        return;
    }
    ManagerTabsHost& host = m_owner.host;
    ThemeItems::ScanInputs inputs;
    inputs.themesPath = *m_owner.kind.itemsPath;
    inputs.steamInited = host.IsSteamInited();
    // Subscriptions and downloading titles are gathered only while Steam runs; otherwise they keep
    // their defaults.
    if (inputs.steamInited) {
        inputs.subscribed = host.SubscribedItems();
        inputs.workshopTitles = m_owner.workshop().downloadingTitles(inputs.subscribed);
    }
    inputs.now = KDateTime::CurGMT();
    // Set once the inputs are there: a failure to gather them must not block every later scan.
    isInitingLocalList = true;
    // Inputs and the scan function are copied into the task, and this is touched only inside the
    // posted callback, which the form's token guards.
    host.RunInBackground([this, inputs = std::move(inputs), scan = m_owner.kind.scan, alive = m_owner.form.token(),
                          &dispatcher = m_owner.dispatcher] {
            std::vector<ThemeItems::TItemInfo> items;
            try {
                items = scan(inputs);
            } catch (...) {
                // Whatever went wrong, the scan must end, or no later scan would ever start.
            }
            // Posted even when the scan threw, with an empty list, so scanFinished always clears
            // isInitingLocalList while the form lives.
            dispatcher.post(alive,
                            [this, items = std::move(items)]() mutable { scanFinished(std::move(items)); });
        });
}

void ManagerInstalledTab::scanFinished(std::vector<ThemeItems::TItemInfo> items) {
    mItemList = std::move(items);
    // Tags are collected into AllTagSl from the new entries before the cards are rebuilt.
    ThemeItems::CollectTags(mItemList, AllTagSl);
    isInitingLocalList = false;
    Updatelist();
    // exchange clears the flag before the rescan starts, so a request during that rescan sets it
    // again.
    if (std::exchange(m_rescanRequested, false))
        InitLocalList();
}

// ---- the list

void ManagerInstalledTab::Updatelist() {
    // m_isIniting blocks the card and list handlers while the cards are replaced; the hovered card
    // is forgotten because clear removes every card.
    m_isIniting = true;
    forgetHovered();
    // A search still waiting on its timer is dropped, since this rebuild already uses the current
    // text.
    m_search.cancelPending();
    // mItemList itself is reordered, so later rebuilds and deletions work on the sorted order.
    ThemeItems::Sort(mItemList, sortBy);
    const ManagerListLook& look = m_owner.kind.look;
    const std::string search = m_search.text();
    const std::string noPreview = KLang::lang("NO PREVIEW");
    const std::string downloading = KLang::lang("DOWNLOADING") + "...";
    m_lbox->beginUpdate();
    m_lbox->clear();
    for (const ThemeItems::TItemInfo& item : mItemList) {
        if (!look.listed(item, search))
            continue;
        // Each card holds its own copy of the entry; downloading items say DOWNLOADING instead of
        // NO PREVIEW until a picture comes.
        auto card = std::make_unique<ThemeCard>(*this, item, item.isDownloading ? downloading : noPreview);
        card->setStyleLookup(look.cardStyle);
        card->setText(look.cardText(item));
        m_lbox->addItem(std::move(card));
    }
    m_lbox->endUpdate();
    m_isIniting = false;
    selectAfterRebuild();
    m_lbloading->setVisible(false);
    m_search.showClearFor(!search.empty());
    m_page->setText(ThemeItems::InstalledTabText(mItemList));
    m_search.label().setText(look.countText(m_lbox->count()));
    requestVisibleThumbnails();
}

// The theme of the preferences' monitor, else the first item; nothing where the kind preselects
// nothing.
void ManagerInstalledTab::selectAfterRebuild() {
    // An empty list has nothing to select, and a kind that preselects nothing keeps no selection.
    if (m_lbox->count() == 0 || !m_owner.kind.look.preselects)
        return;
    std::vector<std::string> folders;
    folders.reserve(static_cast<std::size_t>(m_lbox->count()));
    for (const kit::ListBoxItem* item : m_lbox->items())
        folders.push_back(item->tagString());
    const int preselected = ThemeItems::PreselectedIndex(folders, m_owner.host.PreferredMonitorIndex());
    // A negative result means no folder matched, and the first card is selected instead.
    m_lbox->setItemIndex(preselected >= 0 ? preselected : 0);
    updateFrames();
}

void ManagerInstalledTab::updateFrames() {
    for (kit::ListBoxItem* item : m_lbox->items())
        static_cast<ThemeCard*>(item)->setFramed(item->isSelected());
}

// Only cards on screen ask for their pictures, each once: off-screen ones must not hold up the
// first screen.
void ManagerInstalledTab::requestVisibleThumbnails() {
    // The visible band in list coordinates: with offset 400 and height 600 it is 400 to 1000, so a
    // card spanning 350 to 450 qualifies and one ending exactly at 400 does not.
    const float top = m_lbox->scrollOffset();
    const float bottom = top + m_lbox->height();
    for (kit::ListBoxItem* item : m_lbox->items()) {
        const kit::RectF r = item->boundsRect();
        if (!item->isVisible() || r.bottom <= top || r.top >= bottom)
            continue;
        auto* card = static_cast<ThemeCard*>(item);
        // Each card is asked for once; one already asked for is skipped even if its load failed or
        // returned an empty picture.
        if (!card->claimThumbnailRequest())
            continue;
        // The picture may arrive after a rebuild freed the card; its token keeps the callback from
        // touching it then.
        m_owner.host.LoadThumbnail(card->entry(), [card, alive = card->token()](kit::Bitmap picture) {
            if (alive.isAlive())
                card->setThumbnail(std::move(picture));
        });
    }
}

// After a scroll or resize, once the list has placed its items.
void ManagerInstalledTab::scheduleThumbnailCheck() {
    // Only one check is posted at a time: wheel, resize and change events before it runs share it.
    if (std::exchange(m_thumbnailCheckPosted, true))
        return;
    m_owner.dispatcher.post(m_owner.form.token(), [this] {
        m_thumbnailCheckPosted = false;
        requestVisibleThumbnails();
    });
}

void ManagerInstalledTab::sortChanged() {
    if (m_isIniting) {
        // Not taken while the list is being built: the combo shows the order in force.
        m_search.sort().setItemIndex(sortBy == "name" ? 1 : 0, kit::Notify::No);
        return;
    }
    // Index 1 means name and anything else means date, matching the item order set in RefreshLang.
    sortBy = m_search.sort().itemIndex() == 1 ? "name" : "date";
    Updatelist();
}

// ---- apply

ThemeCard* ManagerInstalledTab::selectedCard() const {
    return static_cast<ThemeCard*>(m_lbox->selected());
}

void ManagerInstalledTab::forgetHovered() {
    m_hoveredCard = nullptr;
    // Both the pointer and its token are cleared, so neither can refer to a card about to be
    // freed.
    m_hoveredAlive = {};
}

void ManagerInstalledTab::applyCard(const ThemeCard& card) {
    if (HasFolder(card))
        m_owner.site.ApplyItem(card.entry().folderPath);
}

void ManagerInstalledTab::PlayClicked(ThemeCard& card) {
    if (m_isIniting || !HasFolder(card))
        return;
    curPlayItemFolderName = card.entry().folderPath;
    // The time is kept so playJustApplied can recognize the double click this click may begin.
    m_playClickedMs = m_owner.form.services().clock.milliseconds();
    card.setPlayShown(false);
    m_owner.site.ApplyItem(curPlayItemFolderName);
}

// A double click whose first click was on the play picture: that click applied the theme already.
bool ManagerInstalledTab::playJustApplied(const ThemeCard& card) const {
    const kit::FormServices& services = m_owner.form.services();
    // True only for the same folder within the double-click time: with 500 ms, a double click 300
    // ms after the play click is dropped, while one at 800 ms applies again.
    return kStrings::eq(card.entry().folderPath, curPlayItemFolderName) &&
           services.clock.milliseconds() - m_playClickedMs <= services.input.doubleClickMs;
}

void ManagerInstalledTab::CardHovered(ThemeCard& card) {
    // Only one card shows its play picture: the previous one hides when another is entered.
    if (ThemeCard* previous = hovered(); previous && previous != &card)
        previous->setPlayShown(false);
    m_hoveredCard = &card;
    m_hoveredAlive = card.token();
    // For kinds whose look sets playHidesOnApplied, the theme just applied by play shows no play
    // picture; entries without a folder never show one.
    const bool justApplied = m_owner.kind.look.playHidesOnApplied &&
                             kStrings::eq(card.entry().folderPath, curPlayItemFolderName);
    card.setPlayShown(HasFolder(card) && !justApplied);
}

// ---- item actions

void ManagerInstalledTab::deleteCard(ThemeCard& card) {
    // Steam items are unsubscribed by id, and others have their folder recycled; the question
    // differs to match.
    const bool steam = card.tag() == kTagSteam;
    const std::string question = steam ? kStrings::FormatS(KLang::lang("UnSubscribe \"%s\"?"), {card.text()})
                                       : kStrings::FormatS(KLang::lang(m_owner.kind.look.removeQuestion), {card.text()});
    // The question is modal, so the card may be freed while it shows; the token is checked before
    // the card is used again.
    const kit::AliveToken alive = card.token();
    if (!m_owner.ask(question) || !alive.isAlive())
        return;
    if (steam) {
        // A blank id skips the unsubscribe call; the card is removed either way.
        if (const std::string id = kStrings::Trim(card.detail()); !id.empty())
            m_owner.host.Unsubscribe(id);
    } else if (const auto target = ThemeItems::ActionFolder(card.tagString(), *m_owner.kind.itemsPath)) {
        m_owner.host.RecycleFolder(target->folder);
    }
    // Gone from the scanned entries too, so a search or sort before the next scan does not bring it back.
    std::erase_if(mItemList, [&entry = card.entry()](const ThemeItems::TItemInfo& item) {
        // Folder and Steam id must both match, so removing a downloading item without a folder
        // drops only its own entry.
        return item.folderPath == entry.folderPath && item.steamID == entry.steamID;
    });
    // card is not used after this, since the list's removal may free it.
    m_lbox->removeItem(card.itemIndex());
    m_search.label().setText(m_owner.kind.look.countText(m_lbox->count()));
}

// The folder the action takes, reporting it when it is gone; nothing for entries without one.
std::optional<ThemeItems::ActionTarget> ManagerInstalledTab::existingTarget(const ThemeCard& card) {
    if (!HasFolder(card))
        return std::nullopt;
    auto target = ThemeItems::ActionFolder(card.tagString(), *m_owner.kind.itemsPath);
    // A target that does not resolve and a folder no longer on disk both end in the message, with
    // the path as far as it is known.
    if (target && FileIO::DirectoryExists(target->folder))
        return target;
    m_owner.tell("Can not found folder " + (target ? target->folder : card.tagString()));
    return std::nullopt;
}

void ManagerInstalledTab::exportCard(const ThemeCard& card) {
    const auto target = existingTarget(card);
    if (!target)
        return;
    m_owner.host.ExportTheme(
        *target, [this, alive = m_owner.form.token(), folder = target->folder](bool written) {
            if (alive.isAlive() && !written)
                m_owner.tell(kStrings::FormatS(KLang::lang("No package was written for %s"), {folder}));
        });
}

void ManagerInstalledTab::openCardFolder(const ThemeCard& card) {
    if (!HasFolder(card))
        return;
    if (const auto target = ThemeItems::ActionFolder(card.tagString(), *m_owner.kind.itemsPath))
        m_owner.host.OpenFolder(target->folder);
}

void ManagerInstalledTab::editCard(const ThemeCard& card) {
    if (!HasFolder(card))
        return;
    if (const auto target = ThemeItems::ActionFolder(card.tagString(), *m_owner.kind.itemsPath))
        m_owner.host.EditTheme(target->folder);
}

// Only the user's own themes go to the Workshop, and only while Steam runs.
bool ManagerInstalledTab::maySubmit(const ThemeCard& card) const {
    return card.tag() == kTagSubmittable && HasFolder(card) && m_owner.host.IsSteamInited();
}

void ManagerInstalledTab::submitCard(const ThemeCard& card) {
    if (!maySubmit(card))
        return;
    if (const auto target = existingTarget(card))
        m_owner.host.SubmitToWorkshop(target->folder);
}

void ManagerInstalledTab::uploadToGallery(bool everyListed) {
    // Entries without a folder (Workshop items still downloading) have nothing to upload.
    std::vector<ManagerTabsHost::GalleryUploadSource> themes;
    // With everyListed, every card counts, otherwise only selected ones; cards that ActionFolder
    // gives no target for are skipped.
    for (const kit::ListBoxItem* item : m_lbox->items())
        if (everyListed || item->isSelected())
            if (const auto target = ThemeItems::ActionFolder(item->tagString(), *m_owner.kind.itemsPath))
                themes.push_back({item->text(), target->folder});
    // Nothing is sent when no card qualified.
    if (!themes.empty())
        m_owner.host.UploadToGallery(themes);
}

// ---- the item menu

void ManagerInstalledTab::prepareItemMenu(ThemeCard& card) {
    // The card and its token are kept because the chosen item runs after the popup returns, when
    // the card may be gone.
    m_menuCard = &card;
    m_menuCardAlive = card.token();
    const bool steam = card.tag() == kTagSteam;
    pmitem.setCaption(kMiDel, KLang::lang(steam ? "UnSubscribe" : "Delete"));
    const bool themeActions = m_owner.kind.look.themeActions;
    // Submit shows only for kinds with theme actions, the user's own theme and a running Steam;
    // submitCard checks tag, folder and Steam again when it runs.
    pmitem.setVisible(kMiSubmitWS, themeActions && card.tag() == kTagSubmittable && m_owner.host.IsSteamInited());
    for (const ManagerMenuId id : {kMiAdd, kMiEdit, kMiPackage})
        pmitem.setVisible(id, themeActions);
}

void ManagerInstalledTab::runMenuItem(kit::MenuItem::Id id) {
    // Refresh needs no card, so it runs even after the menu's card is gone.
    if (id == kMiRefresh) {
        m_owner.miRefreshClick();
        return;
    }
    ThemeCard* card = m_menuCardAlive.isAlive() ? m_menuCard : nullptr;
    if (!card)
        return;
    switch (id) {
    // Apply, edit and open folder are ignored while the list is being rebuilt; delete, export and
    // submit are not.
    case kMiAdd:
        if (!m_isIniting)
            applyCard(*card);
        break;
    case kMiEdit:
        if (!m_isIniting)
            editCard(*card);
        break;
    case kMiDel:
        deleteCard(*card);
        break;
    case kMiPackage:
        exportCard(*card);
        break;
    case kMiOpenFolder:
        if (!m_isIniting)
            openCardFolder(*card);
        break;
    case kMiSubmitWS:
        submitCard(*card);
        break;
    default:
        break;
    }
}

// ---- mouse and keys

void ManagerInstalledTab::CardPressed(ThemeCard& card, const kit::MouseEvent& e) {
    if (m_isIniting || e.button != kit::MouseButton::Right)
        return;
    // The card is selected before its menu, so the menu's actions and the frame follow the press.
    m_lbox->setItemIndex(card.itemIndex());
    prepareItemMenu(card);
    m_owner.popup(pmitem, card.localToScreen(e.point));
}

void ManagerInstalledTab::PlayPressed(ThemeCard& card, const kit::MouseEvent& e) {
    if (m_isIniting)
        return;
    // Any press on the play picture selects its card, but only a right press opens the menu; a
    // left one leaves applying to PlayClicked.
    m_lbox->setItemIndex(card.itemIndex());
    if (e.button != kit::MouseButton::Right)
        return;
    prepareItemMenu(card);
    m_owner.popup(pmitem, card.localToScreen(e.point));
}

// A right press on the list's empty area.
void ManagerInstalledTab::listMouseDown(const kit::MouseEvent& e) {
    if (m_isIniting || e.button != kit::MouseButton::Right)
        return;
    m_owner.popupRefreshMenu(m_lbox->localToScreen(e.point));
}

void ManagerInstalledTab::listKeyDown(kit::KeyEvent& e) {
    // F8 submits the selected card only without Ctrl+Alt; Ctrl+Alt+F9 uploads the selected cards,
    // or every listed card when Shift is held too.
    const bool ctrlAlt = e.shift.contains(kit::ShiftKey::Ctrl) && e.shift.contains(kit::ShiftKey::Alt);
    if (e.key == kKeyF8 && !ctrlAlt) {
        if (ThemeCard* card = selectedCard())
            submitCard(*card);
    } else if (e.key == kKeyF9 && ctrlAlt) {
        uploadToGallery(e.shift.contains(kit::ShiftKey::Shift));
    } else {
        return;
    }
    // Only the two handled combinations mark the event handled; other keys return above, unmarked.
    e.handled = true;
}

} // namespace Lumivo
