// The theme manager's controls: the monitors drawer over the tabs, the Installed and WorkShop
// pages' tool bars and lists, the page bar, the pop-up menus, and the texts they show in the
// user's language.
#include "FrmManageThemesImpl.h"
#include "KLang.h"
#include "ManagerStyles.h"
#include "kit/ui/WebView.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Drawer.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "uCfg.h"

#include <memory>
#include <utility>

namespace Lumivo {

namespace {

using kit::Align;
namespace Glyph = ManagerStyles::Glyph;

// The window's client area in dips: four columns of cards and the tool bar above them.
constexpr int kFormWidth = 1080;
constexpr int kFormHeight = 720;
// Four cards of 258 dips take 1032 of the window's 1080 dips across, which is how the Installed
// and WorkShop lists fit four columns.
constexpr float kCardWidth = 258;
constexpr float kCardHeight = 146;
// Holds the drawer's three rows: the title row is 36 dips (kRowHeight + 6) and the layout row is
// 40 (kRowHeight + 10), so 280 - 36 - 40 = 204 dips remain for the 160-high monitor cards and
// their margins.
constexpr float kDrawerHeight = 280;
constexpr float kMonitorCardWidth = 250;
constexpr float kMonitorCardHeight = 160;
// A bar 40 dips high leaves room around the 28-dip buttons and edits for their margins.
constexpr float kToolBarHeight = 40;
constexpr float kRowHeight = 30;
constexpr float kButtonSize = 28;
// Prev and Next carry words rather than a glyph, so they are wider than the square 28-dip buttons.
constexpr float kPrevNextWidth = 50;
// The download list is placed 4 dips taller than its rows, so it is 52 dips high for 48-dip rows.
constexpr float kDownloadRowWidth = 180;
constexpr float kDownloadRowHeight = 48;

// Every control placed in this file shares these margins, which keeps the bars, lists and edits
// lined up with each other.
constexpr kit::Insets kMargins = {4, 5, 4, 5};

// Each button gets the same 28-dip height and the shared margins; the default width makes it
// square, and Prev and Next pass a wider one.
kit::SpeedButton& button(kit::Control& parent, std::string_view name, Align align, std::string_view text,
                         float width = kButtonSize) {
    // The button goes into the parent's control tree, and the reference returned here is what the
    // Impl keeps as a pointer.
    auto& b = parent.addPlaced<kit::SpeedButton>(
        {.name = name, .align = align, .size = {width, kButtonSize}, .margins = kMargins, .text = text});
    // Hints are switched on here, so the texts that RefreshLang sets later show on hover.
    b.setShowHint(true);
    return b;
}

// The glyph of that name, or the letter while the program has no pictures (tests without them).
kit::SpeedButton& pictureButton(kit::Control& parent, std::string_view name, Align align,
                                std::string_view glyph, std::string_view letter) {
    // The button is created without text, so that setPictureOrText alone decides between the glyph
    // and the letter.
    auto& b = button(parent, name, align, {});
    b.setPictureOrText(glyph, letter);
    return b;
}

} // namespace

// Sets every control pointer the other files use. RefreshLang dereferences these pointers, so it
// needs this to have run first.
void TFrmManageThemes::Impl::buildControls() {
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    // The drawer fills the whole form: the tabs live in its content, and the monitor strip lives
    // in its panel.
    auto& drawer =
        form.root().addPlaced<kit::Drawer>({.name = "mvMonitors", .align = Align::Client}, animations);
    mvMonitors = &drawer;
    drawer.setSide(kit::DrawerSide::Top);
    // Beside, not over: the search edit is a platform window, which no control can cover.
    drawer.setMode(kit::DrawerMode::Beside);
    drawer.setDrawerSize(kDrawerHeight);
    // The monitor strip is refilled each time the drawer starts opening, not once when the form is
    // built.
    drawer.onStateChange = [this](kit::Drawer&, kit::DrawerState state) {
        if (state == kit::DrawerState::Opening)
            UpdatelistMonitor();
    };
    // Because the tabs sit in the drawer's content, an opening drawer pushes them aside rather
    // than covering them.
    auto& tabControl = drawer.content().addPlaced<kit::TabControl>({.name = "tabs", .align = Align::Client});
    tabs = &tabControl;
    // The order of the addTab calls is the order of the tabs: Installed, WorkShop, Online.
    tabInstalled = &tabControl.addTab("Installed");
    tabWorkShop = &tabControl.addTab("WorkShop");
    tabOnline = &tabControl.addTab("Online");
    // Shown once Steam runs.
    tabWorkShop->setTabVisible(false);
    // The pages come before buildDrawer; buildDrawer only needs mvMonitors, which is already set
    // above.
    buildInstalledPage(*tabInstalled);
    buildWorkShopPage(*tabWorkShop);
    buildOnlinePage(*tabOnline);
    buildDrawer();
    tabControl.setActiveTab(*tabInstalled);
    // The WorkShop cards on screen ask for their pictures once their page shows.
    tabControl.onChange = [this](kit::Control&) {
        // Runs on every tab change, not only when the WorkShop tab becomes active.
        scheduleWsThumbnailCheck();
        // The Online tab gets its own setup step only when it becomes the active tab.
        if (tabs->activeTab() == tabOnline)
            onlineTabSelected();
    };
}

void TFrmManageThemes::Impl::buildInstalledPage(kit::TabItem& page) {
    // The tool bar takes the top strip, and the list and the loading label share the client area
    // under it.
    auto& bar =
        page.addPlaced<kit::Layout>({.name = "toolBar", .align = Align::Top, .size = {0, kToolBarHeight}});
    buildToolBar(bar);
    // The list's own margins put it in line with the tool bar.
    auto& area = page.addPlaced<kit::Layout>({.name = "listArea", .align = Align::Client});
    auto& list =
        area.addPlaced<kit::ListBox>({.name = "lbox", .align = Align::Contents, .margins = kMargins});
    lbox = &list;
    list.setItemWidth(kCardWidth);
    list.setItemHeight(kCardHeight);
    list.setItemStyle(ManagerStyles::kThemeCardStyle);
    // While isIniting is set, the frames are left alone, but the visible cards still get their
    // thumbnail check.
    list.onChange = [this](kit::ListBox&) {
        if (!isIniting)
            updateFrames();
        scheduleThumbnailCheck();
    };
    list.onItemDblClick = [this](kit::ListBox&, kit::ListBoxItem& item) {
        // The cast relies on every item of lbox being a ThemeCard.
        auto& card = static_cast<ThemeCard&>(item);
        // A double click does nothing while the list is being built, or when playJustApplied
        // reports the card was just applied through its play picture, so the card is not applied
        // twice.
        if (!isIniting && !playJustApplied(card))
            applyCard(card);
    };
    list.onMouseDown = [this](kit::Control&, kit::MouseEvent& e) { listMouseDown(e); };
    list.onMouseMove = [this](kit::Control&, kit::MouseEvent&) {
        // Over no card: no play picture shows.
        if (ThemeCard* card = hovered())
            card->setPlayShown(false);
        // After this, hovered() returns nullptr until a card reports a hover again.
        forgetHovered();
    };
    // Scrolling and resizing change which cards are on screen, so the thumbnails are checked
    // again.
    list.onMouseWheel = [this](kit::Control&, kit::MouseWheelEvent&) { scheduleThumbnailCheck(); };
    list.onResized = [this](kit::Control&) { scheduleThumbnailCheck(); };
    list.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) { listKeyDown(e); };
    // The label is placed over the same area as the list, both aligned to Contents.
    auto& loading =
        area.addPlaced<kit::Label>({.name = "lbloading", .align = Align::Contents, .margins = kMargins});
    lbloading = &loading;
    loading.textSettings().change([](kit::TextSettings& s) {
        s.horzAlign = kit::TextAlign::Center;
        s.font.size = 16;
        s.fontColor = kit::MakeColor(110, 116, 126);
    });
}

void TFrmManageThemes::Impl::buildToolBar(kit::Control& bar) {
    auto& search = bar.addPlaced<kit::Edit>(
        {.name = "edtSearch", .align = Align::Left, .size = {200, kButtonSize}, .margins = kMargins});
    edtSearch = &search;
    // Every edit of the text is passed on to searchChanged; only Enter or the Go button call
    // runSearch directly.
    search.onChangeTracking = [this](kit::Control&) { searchChanged(); };
    // Only Enter is consumed; setting handled keeps it from going further, and every other key
    // passes on untouched.
    search.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) {
        if (e.key != kit::kKeyEnter)
            return;
        e.handled = true;
        runSearch();
    };
    // The focus handlers decide whether the cue text shows.
    search.onFocusGained = [this](kit::Control&) { searchFocusChanged(true); };
    search.onFocusLost = [this](kit::Control&) { searchFocusChanged(false); };
    btSearch = &button(bar, "btSearch", Align::Left, "Go");
    btSearch->onClick = [this](kit::Control&) { runSearch(); };
    btClear = &pictureButton(bar, "btClear", Align::Left, Glyph::kClose, "x");
    btClear->onClick = [this](kit::Control&) { clearSearch(); };
    btClear->setVisible(false);
    combSort = &bar.addPlaced<kit::ComboBox>(
        {.name = "combSort", .align = Align::Left, .size = {140, kButtonSize}, .margins = kMargins});
    combSort->onChange = [this](kit::Control&) { sortChanged(); };
    lbFilter = &bar.addPlaced<kit::Label>(
        {.name = "lbFilter", .align = Align::Left, .size = {120, kButtonSize}, .margins = kMargins});
    lbFilter->setColor(kit::MakeColor(70, 76, 86));
    btNew = &pictureButton(bar, "btNew", Align::Right, Glyph::kAdd, "+");
    // Creating a wallpaper is left entirely to the host.
    btNew->onClick = [this](kit::Control&) { host.CreateWallpaper(); };
    btSelMonitor = &pictureButton(bar, "btSelMonitor", Align::Right, Glyph::kMonitor, "[ ]");
    // Showing the drawer triggers the Opening state, and with it the monitor strip rebuild wired
    // up in buildControls.
    btSelMonitor->onClick = [this](kit::Control&) { mvMonitors->show(); };
    btDown = &pictureButton(bar, "btDown", Align::Right, Glyph::kDownload, "v");
    // Downloading more themes is left entirely to the host.
    btDown->onClick = [this](kit::Control&) { host.DownloadMoreThemes(); };
    btDown->setVisible(false);
    // The tag filter: nothing fills its tag list, so it stays hidden and every entry passes.
    btFilter = &button(bar, "btFilter", Align::Right, "=");
    btFilter->setVisible(false);
}

void TFrmManageThemes::Impl::buildWorkShopPage(kit::TabItem& page) {
    // The tool bar goes on top and the page bar along the bottom; the list area fills what is
    // left.
    auto& bar =
        page.addPlaced<kit::Layout>({.name = "toolBarWS", .align = Align::Top, .size = {0, kToolBarHeight}});
    buildWorkShopToolBar(bar);
    buildPageBar(page);
    auto& area = page.addPlaced<kit::Layout>({.name = "listAreaWS", .align = Align::Client});
    auto& list =
        area.addPlaced<kit::ListBox>({.name = "lboxWS", .align = Align::Contents, .margins = kMargins});
    lboxWS = &list;
    list.setItemWidth(kCardWidth);
    list.setItemHeight(kCardHeight);
    list.setItemStyle(ManagerStyles::kWorkshopCardStyle);
    // Unlike the Installed list, a change here only schedules thumbnails and does not test
    // isInitingWS.
    list.onChange = [this](kit::ListBox&) { scheduleWsThumbnailCheck(); };
    list.onItemDblClick = [this](kit::ListBox&, kit::ListBoxItem& item) {
        // The cast relies on every item of lboxWS being a WorkshopCard.
        wsItemDblClick(static_cast<WorkshopCard&>(item));
    };
    list.onMouseDown = [this](kit::Control&, kit::MouseEvent& e) { wsListMouseDown(e); };
    list.onMouseMove = [this](kit::Control&, kit::MouseEvent&) { wsListMouseMove(); };
    // Scrolling and resizing change which WorkShop cards are visible, so their thumbnails are
    // checked again.
    list.onMouseWheel = [this](kit::Control&, kit::MouseWheelEvent&) { scheduleWsThumbnailCheck(); };
    list.onResized = [this](kit::Control&) { scheduleWsThumbnailCheck(); };
    // This label sits over the WorkShop list and starts hidden.
    auto& noSteam =
        area.addPlaced<kit::Label>({.name = "lbNoSteam", .align = Align::Contents, .margins = kMargins});
    lbNoSteam = &noSteam;
    noSteam.textSettings().change([](kit::TextSettings& s) {
        s.horzAlign = kit::TextAlign::Center;
        s.font.size = 16;
        s.fontColor = kit::MakeColor(110, 116, 126);
    });
    noSteam.setCursor(kit::Cursor::HandPoint);
    // Clicking the label opens the store page for the app id in uCfg.
    noSteam.onClick = [this](kit::Control&) { host.OpenURL(WorkshopPages::StorePageUrl(uCfg::G_SteamAppID)); };
    noSteam.setVisible(false);
}

void TFrmManageThemes::Impl::buildWorkShopToolBar(kit::Control& bar) {
    auto& search = bar.addPlaced<kit::Edit>(
        {.name = "edtSearchWS", .align = Align::Left, .size = {200, kButtonSize}, .margins = kMargins});
    edtSearchWS = &search;
    search.onChangeTracking = [this](kit::Control&) { searchChangedWS(); };
    search.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) {
        if (e.key != kit::kKeyEnter)
            return;
        e.handled = true;
        runSearchWS();
    };
    search.onFocusGained = [this](kit::Control&) { searchFocusChangedWS(true); };
    search.onFocusLost = [this](kit::Control&) { searchFocusChangedWS(false); };
    btSearchWS = &button(bar, "btSearchWS", Align::Left, "Go");
    btSearchWS->onClick = [this](kit::Control&) { runSearchWS(); };
    combSortWS = &bar.addPlaced<kit::ComboBox>(
        {.name = "combSortWS", .align = Align::Left, .size = {140, kButtonSize}, .margins = kMargins});
    // A change of sort is passed on to sortChangedWS.
    combSortWS->onChange = [this](kit::Control&) { sortChangedWS(); };
    // The busy indicator runs on the form's shared animation driver.
    aniLoading = &bar.addPlaced<kit::BusyIndicator>(
        {.name = "aniLoading", .align = Align::Left, .size = {kButtonSize, kButtonSize}, .margins = kMargins},
        animations);
    // Client alignment gives the hint label whatever width the left-aligned controls leave.
    lbHintWS = &bar.addPlaced<kit::Label>(
        {.name = "lbHintWS", .align = Align::Client, .size = {0, kButtonSize}, .margins = kMargins});
    lbHintWS->setColor(kit::MakeColor(70, 76, 86));
}

// The page buttons sit in their own layout, centred, with Prev left of it and Next right of it.
void TFrmManageThemes::Impl::buildPageBar(kit::Control& page) {
    auto& bar = page.addPlaced<kit::Layout>({.name = "plWorkshopPageButtons",
                                             .align = Align::Bottom,
                                             .size = {0, kToolBarHeight},
                                             .margins = kMargins});
    plWorkshopPageButtons = &bar;
    // The page buttons are placed again each time the bar changes size.
    bar.onResized = [this](kit::Control&) { placePageButtons(); };
    bar.setVisible(false);
    // Align::None with a zero width means the layout is not sized by the bar; placePageButtons
    // positions it.
    layPageButtons = &bar.addPlaced<kit::Layout>(
        {.name = "layPageButtons", .align = Align::None, .size = {0, kButtonSize}, .margins = kMargins});
    btPrev = &button(bar, "btPrev", Align::None, "Prev", kPrevNextWidth);
    // The tag is the page step. On page 3, Prev asks goToPage for page 2 and Next for page 4.
    btPrev->setTag(-1);
    btNext = &button(bar, "btNext", Align::None, "Next", kPrevNextWidth);
    btNext->setTag(1);
    for (kit::SpeedButton* b : {btPrev, btNext})
        b->onClick = [this](kit::Control& c) { goToPage(currentPageIndex + static_cast<int>(c.tag())); };
}

// The tool bar, the download list along the bottom and the browser over the rest.
void TFrmManageThemes::Impl::buildOnlinePage(kit::TabItem& page) {
    auto& bar = page.addPlaced<kit::Layout>(
        {.name = "toolBarOnline", .align = Align::Top, .size = {0, kToolBarHeight}});
    buildOnlineToolBar(bar);
    // The download list runs horizontally along the bottom, one 180 by 48 row per download.
    auto& downloads = page.addPlaced<kit::ListBox>({.name = "lboxDown",
                                                    .align = Align::Bottom,
                                                    .size = {0, kDownloadRowHeight + 4},
                                                    .margins = kMargins});
    lboxDown = &downloads;
    downloads.setHorizontal(true);
    downloads.setItemWidth(kDownloadRowWidth);
    downloads.setItemHeight(kDownloadRowHeight);
    downloads.setItemStyle(ManagerStyles::kDownloadRowStyle);
    // The browser starts at 1 by 1 dips with no alignment, so this code does not stretch it over
    // the page.
    wb = &page.addPlaced<kit::WebView>({.name = "wb", .align = Align::None, .size = {1, 1}});
    wb->onPageStarted = [this](kit::WebView&, const std::string&) { pageStarted(); };
    wb->onPageFinished = [this](kit::WebView&, const std::string&) { pageFinished(); };
    wb->onCommandStateChange = [this](kit::WebView&) { updateHistoryButtons(); };
    // The cancel flag is passed by reference, so beforeFileDownload can stop the browser's own
    // download.
    wb->onBeforeFileDownload = [this](kit::WebView&, const std::string& url, bool& cancel) {
        beforeFileDownload(url, cancel);
    };
}

void TFrmManageThemes::Impl::buildOnlineToolBar(kit::Control& bar) {
    btBack = &pictureButton(bar, "btBack", Align::Left, Glyph::kBack, "<");
    // Back and Forward act directly on the browser's history.
    btBack->onClick = [this](kit::Control&) { wb->goBack(); };
    btForward = &pictureButton(bar, "btForward", Align::Left, Glyph::kForward, ">");
    btForward->onClick = [this](kit::Control&) { wb->goForward(); };
    btHome = &pictureButton(bar, "btHome", Align::Left, Glyph::kHome, "H");
    // Home reloads the page of the category last browsed, curTID.
    btHome->onClick = [this](kit::Control&) { GoByTID(curTID); };
    auto& search = bar.addPlaced<kit::Edit>(
        {.name = "edtSearchOnline", .align = Align::Left, .size = {200, kButtonSize}, .margins = kMargins});
    edtSearchOnline = &search;
    // Typing only updates the search buttons; it never runs a search.
    search.onChangeTracking = [this](kit::Control&) { updateSearchButtonsOnline(); };
    search.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) {
        // Escape searches once the edit is empty: back to the category page.
        if (e.key == kit::kKeyEnter || (e.key == kit::kKeyEscape && searchTextOnline().empty())) {
            e.handled = true;
            runSearchOnline();
        }
    };
    // The cue is removed on focus and comes back on blur only when the edit is empty.
    search.onFocusGained = [this](kit::Control&) { edtSearchOnline->setCueText(""); };
    search.onFocusLost = [this](kit::Control&) {
        if (searchTextOnline().empty())
            edtSearchOnline->setCueText(searchHintOnline);
    };
    btSearchOnline = &button(bar, "btSearchOnline", Align::Left, "Go");
    btSearchOnline->onClick = [this](kit::Control&) { runSearchOnline(); };
    btClearOnline = &pictureButton(bar, "btClearOnline", Align::Left, Glyph::kClose, "x");
    btClearOnline->onClick = [this](kit::Control&) { clearSearchOnline(); };
    // Called once here so the buttons match the empty edit from the start.
    updateSearchButtonsOnline();
    aniOnline = &bar.addPlaced<kit::BusyIndicator>(
        {.name = "aniOnline", .align = Align::Left, .size = {kButtonSize, kButtonSize}, .margins = kMargins},
        animations);
    // The indicator stays hidden until something else shows it.
    aniOnline->setVisible(false);
}

// The drawer's panel: its title and close button, the strip of monitors, the layout choice.
void TFrmManageThemes::Impl::buildDrawer() {
    // The panel is the part the drawer slides in; the monitor strip gets the space between its top
    // and bottom rows.
    kit::Control& panel = mvMonitors->panel();
    auto& top = panel.addPlaced<kit::Layout>(
        {.name = "drawerTop", .align = Align::Top, .size = {0, kRowHeight + 6}, .margins = kMargins});
    lbSelMonitor = &top.addPlaced<kit::Label>(
        {.name = "lbSelMonitor", .align = Align::Client, .size = {0, kRowHeight}, .margins = kMargins});
    btHideMvMonitor = &pictureButton(top, "btHideMvMonitor", Align::Right, Glyph::kClose, "x");
    // The close button hides the drawer.
    btHideMvMonitor->onClick = [this](kit::Control&) { mvMonitors->hide(); };
    auto& bottom = panel.addPlaced<kit::Layout>(
        {.name = "drawerBottom", .align = Align::Bottom, .size = {0, kRowHeight + 10}, .margins = kMargins});
    lbLayout = &bottom.addPlaced<kit::Label>(
        {.name = "lbLayout", .align = Align::Left, .size = {80, kRowHeight}, .margins = kMargins});
    combLayout = &bottom.addPlaced<kit::ComboBox>(
        {.name = "combLayout", .align = Align::Left, .size = {220, kButtonSize}, .margins = kMargins});
    // A layout choice is passed on to layoutChanged.
    combLayout->onChange = [this](kit::Control&) { layoutChanged(); };
    auto& monitors =
        panel.addPlaced<kit::ListBox>({.name = "lboxMonitors", .align = Align::Client, .margins = kMargins});
    lboxMonitors = &monitors;
    monitors.setHorizontal(true);
    monitors.setItemWidth(kMonitorCardWidth);
    monitors.setItemHeight(kMonitorCardHeight);
    monitors.setItemStyle(ManagerStyles::kMonitorCardStyle);
    monitors.onChange = [this](kit::ListBox&) { updateMonitorFrames(); };
    // The click passes the item's position in the strip, not a monitor id.
    monitors.onItemClick = [this](kit::ListBox&, kit::ListBoxItem& item) {
        monitorClicked(item.itemIndex());
    };
}

void TFrmManageThemes::Impl::buildMenus() {
    // Items are created with empty captions, which RefreshLang fills in; each item sends its own
    // id to runMenuItem.
    const auto item = [this](ManagerMenuId id) {
        return kit::MenuItem::command(id, {}, [this, id] { runMenuItem(id); });
    };
    // The separators split the menu into three groups: the item's own actions, export and folder,
    // then refresh and submit.
    pmitem = kit::Menu({item(kMiAdd), item(kMiEdit), item(kMiDel), kit::MenuItem::line(), item(kMiPackage),
                        item(kMiOpenFolder), kit::MenuItem::line(), item(kMiRefresh), item(kMiSubmitWS)});
    pmrefresh = kit::Menu({item(kMiRefresh2), item(kMiRefreshWs)});
    // WorkShop menu items send their ids to runWsMenuItem instead of runMenuItem.
    const auto wsItem = [this](ManagerMenuId id) {
        return kit::MenuItem::command(id, {}, [this, id] { runWsMenuItem(id); });
    };
    pmws = kit::Menu({wsItem(kMiSubscribe), wsItem(kMiUnSubscribe), wsItem(kMiComment), kit::MenuItem::line(),
                      wsItem(kMiRefreshWS2)});
}

// Can run again on a language change: each combo reads its index before its items are replaced and
// gets it back afterwards.
void TFrmManageThemes::Impl::RefreshLang() {
    using KLang::lang;
    form.setCaption(lang("Select Wallpaper"));
    btDown->setHint(lang("Download Wallpaper"));
    const int layout = combLayout->itemIndex();
    combLayout->setItems(
        {lang("Wallpaper Per Monitor"), lang("Clone Single Wallpaper"), lang("Stretch Single Wallpaper")});
    // With nothing chosen yet (index -1), the index falls back to uCfg::MultiMonitorMode;
    // Notify::No keeps layoutChanged from firing.
    combLayout->setItemIndex(layout >= 0 ? layout : uCfg::MultiMonitorMode, kit::Notify::No);
    btNew->setHint(lang("Create Wallpaper"));
    lbloading->setText(lang("LOADING") + "...");
    pmitem.setCaption(kMiAdd, lang("Select"));
    pmitem.setCaption(kMiDel, lang("Delete"));
    pmitem.setCaption(kMiOpenFolder, lang("Open Folder"));
    pmitem.setCaption(kMiRefresh, lang("Refresh"));
    pmrefresh.setCaption(kMiRefresh2, lang("Refresh"));
    pmrefresh.setCaption(kMiRefreshWs, lang("Refresh"));
    pmitem.setCaption(kMiPackage, lang("Export"));
    tabInstalled->setText(lang("Installed"));
    tabWorkShop->setText(lang("WorkShop"));
    tabOnline->setText(lang("Online"));
    searchHint = lang("Search") + "...";
    // Matches the focus handlers: an edit that has focus or holds text gets no cue.
    if (!edtSearch->isFocused() && searchText().empty())
        edtSearch->setCueText(searchHint);
    lbFilter->setText("");
    const int sort = combSort->itemIndex();
    combSort->setItems({lang("Sort by Date"), lang("Sort by Name")});
    // If Sort by Name (index 1) was chosen, it stays chosen in the new language; on the first run
    // the index is -1, so 0, by date, is used.
    combSort->setItemIndex(sort >= 0 ? sort : 0, kit::Notify::No);
    pmitem.setCaption(kMiSubmitWS, lang("Submit to WorkShop"));
    pmitem.setCaption(kMiEdit, lang("Edit"));
    lbSelMonitor->setText(lang("Choose Monitor"));
    btSelMonitor->setHint(lang("Choose Monitor"));
    lbLayout->setText(lang("Layout"));
    RefreshLangWS();
    btHome->setHint(lang("Home"));
    searchHintOnline = lang("Search") + "...";
    if (!edtSearchOnline->isFocused() && searchTextOnline().empty())
        edtSearchOnline->setCueText(searchHintOnline);
    // The count returned by UpdateTiOnlineText is not used here.
    UpdateTiOnlineText();
}

void TFrmManageThemes::Impl::RefreshLangWS() {
    using KLang::lang;
    // Called again, this puts the loading text back on the hint label, replacing whatever it
    // showed.
    lbHintWS->setText(lang("LOADING") + "...");
    pmws.setCaption(kMiRefreshWS2, lang("Refresh"));
    searchHintWS = lang("Search") + "...";
    if (!edtSearchWS->isFocused() && searchTextWS().empty())
        edtSearchWS->setCueText(searchHintWS);
    const int sort = combSortWS->itemIndex();
    combSortWS->setItems({lang("Sort by Date"), lang("Sort by Name"), lang("Sort by Popular")});
    // Three sort choices here, where the Installed tab has two; index 2 is Sort by Popular.
    combSortWS->setItemIndex(sort >= 0 ? sort : 0, kit::Notify::No);
    pmws.setCaption(kMiSubscribe, lang("Subscribe"));
    pmws.setCaption(kMiUnSubscribe, lang("UnSubscribe"));
    pmws.setCaption(kMiComment, lang("Comment"));
    // The "\r\n" splits the message over two lines.
    lbNoSteam->setText(lang("Unable to Connect to Steam") + "\r\n" +
                       lang("Please Confirm That You Have Installed and Running Steam"));
    // These texts replace the literal Prev and Next set when the buttons were built.
    btNext->setText(lang("Next"));
    btPrev->setText(lang("Prev"));
}

} // namespace Lumivo
