/*
 * Runs the Online tab: a tool bar with history, home and search controls, a horizontal download
 * list along the bottom, and a web view over the rest. Every page goes through categoryPage, which
 * joins the host's gallery address to a category id, and searches add a percent-encoded keyword to
 * it. The browser stays hidden at 1 x 1 until a page has finished, then tmWbShow gives it the
 * page. Downloads the browser would start are refused and run by the host instead, each with a
 * DownloadCard row whose events pass through a guard on the row's alive token. Rows leave through
 * posted tasks, and the tab's caption counts the visible rows.
 */
#include "workshop/tabs/ManagerOnlineTab.h"

#include "workshop/tabs/DownloadCard.h"
#include "shared/KEncode.h"
#include "shared/KLang.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerParts.h"
#include "workshop/ManagerStyles.h"
#include "shared/kStrings.h"
#include "kit/base/Rounding.h"
#include "kit/ui/WebView.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "shared/uCfg.h"

#include <cmath>
#include <memory>
#include <utility>

namespace Lumivo {

namespace {

using namespace ManagerParts;
namespace Glyph = ManagerStyles::Glyph;

// Each download row is a fixed 180 x 48 cell in a horizontal list, and the list is 4 taller than a
// row.
constexpr float kDownloadRowWidth = 180;
constexpr float kDownloadRowHeight = 48;
constexpr std::int64_t kWbShowDelayMs = 100;
constexpr std::int64_t kInstalledRowMs = 2000; // an installed package's row stays this long

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" is 0xC3 0xA9, where 0xC3
// & 0xC0 = 0xC0 counts and 0xA9 & 0xC0 = 0x80 does not, giving 1.
std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

ManagerOnlineTab::ManagerOnlineTab(ManagerForm& owner) : m_owner(owner), tmWbShow(owner.timers) {
    // Each start of tmWbShow, made in pageFinished, leads to showBrowser after kWbShowDelayMs.
    oneShot(tmWbShow, kWbShowDelayMs, [this] { showBrowser(); });
}

// ---- the controls

// The tool bar, the download list along the bottom and the browser over the rest.
void ManagerOnlineTab::build(kit::TabItem& page) {
    m_page = &page;
    // m_page is set first because later calls such as UpdateTiOnlineText write the page's caption.
    buildToolBar(toolBar(page, "toolBarOnline"));
    auto& downloads = page.addPlaced<kit::ListBox>({.name = "lboxDown",
                                                    .align = kit::Align::Bottom,
                                                    .size = {0, kDownloadRowHeight + 4},
                                                    .margins = kMargins});
    m_lboxDown = &downloads;
    downloads.setHorizontal(true);
    downloads.setItemWidth(kDownloadRowWidth);
    downloads.setItemHeight(kDownloadRowHeight);
    downloads.setItemStyle(ManagerStyles::kDownloadRowStyle);
    // Hidden as well until its first page shows: a 1 x 1 window of its own would still mark the
    // page's corner.
    m_wb = &page.addPlaced<kit::WebView>({.name = "wb", .align = kit::Align::None, .size = {1, 1}});
    m_wb->setVisible(false);
    m_wb->onPageStarted = [this](kit::WebView&, const std::string&) { pageStarted(); };
    m_wb->onPageFinished = [this](kit::WebView&, const std::string&) { pageFinished(); };
    m_wb->onCommandStateChange = [this](kit::WebView&) { updateHistoryButtons(); };
    // The browser's own download is cancelled there and handed to StartDownFile.
    m_wb->onBeforeFileDownload = [this](kit::WebView&, const std::string& url, bool& cancel) {
        beforeFileDownload(url, cancel);
    };
}

void ManagerOnlineTab::buildToolBar(kit::Control& bar) {
    m_btBack = &pictureButton(bar, "btBack", kit::Align::Left, Glyph::kBack, "<");
    // These handlers read m_wb when clicked, so it may be set after the tool bar, later in build.
    m_btBack->onClick = [this](kit::Control&) { m_wb->goBack(); };
    m_btForward = &pictureButton(bar, "btForward", kit::Align::Left, Glyph::kForward, ">");
    m_btForward->onClick = [this](kit::Control&) { m_wb->goForward(); };
    m_btHome = &pictureButton(bar, "btHome", kit::Align::Left, Glyph::kHome, "H");
    // Home returns to curTID, which runSearch never changes, so it leaves a search for the
    // category last browsed.
    m_btHome->onClick = [this](kit::Control&) { GoByTID(curTID); };
    auto& search = bar.addPlaced<kit::Edit>({.name = "edtSearchOnline",
                                             .align = kit::Align::Left,
                                             .size = {200, kButtonSize},
                                             .margins = kMargins});
    m_edtSearchOnline = &search;
    search.onChangeTracking = [this](kit::Control&) { updateSearchButtons(); };
    search.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) {
        // Escape searches once the edit is empty: back to the category page.
        if (e.key == kit::kKeyEnter || (e.key == kit::kKeyEscape && searchText().empty())) {
            e.handled = true;
            runSearch();
        }
    };
    // The cue text is cleared while the edit has focus and restored on leaving only if the text is
    // still empty.
    search.onFocusGained = [this](kit::Control&) { m_edtSearchOnline->setCueText(""); };
    search.onFocusLost = [this](kit::Control&) {
        if (searchText().empty())
            m_edtSearchOnline->setCueText(m_searchHint);
    };
    m_btSearchOnline = &button(bar, "btSearchOnline", kit::Align::Left, "Go");
    m_btSearchOnline->onClick = [this](kit::Control&) { runSearch(); };
    m_btClearOnline = &pictureButton(bar, "btClearOnline", kit::Align::Left, Glyph::kClose, "x");
    m_btClearOnline->onClick = [this](kit::Control&) { clearSearch(); };
    // Empty at first, so Go shows and the clear button hides.
    updateSearchButtons();
    m_aniOnline = &bar.addPlaced<kit::BusyIndicator>({.name = "aniOnline",
                                                      .align = kit::Align::Left,
                                                      .size = {kButtonSize, kButtonSize},
                                                      .margins = kMargins},
                                                     m_owner.animations);
    m_aniOnline->setVisible(false);
}

void ManagerOnlineTab::RefreshLang() {
    using KLang::lang;
    m_page->setText(lang("Online"));
    m_btHome->setHint(lang("Home"));
    // Kept so the focus-lost handler can restore the hint in the current language.
    m_searchHint = lang("Search") + "...";
    if (!m_edtSearchOnline->isFocused() && searchText().empty())
        m_edtSearchOnline->setCueText(m_searchHint);
    // Rewrites the caption with the number of visible download rows added, e.g. "[2]".
    UpdateTiOnlineText();
}

// ---- browsing

std::string ManagerOnlineTab::categoryPage(std::string_view tid) const {
    // For category "7" this gives the gallery address followed by "/download/index.php?cg=7".
    return m_owner.host.GalleryUrl() + "/download/index.php?cg=" + std::string(tid);
}

void ManagerOnlineTab::GoByTID(const std::string& tid) {
    curTID = tid;
    m_wb->navigate(categoryPage(tid));
}

void ManagerOnlineTab::prepareOnline() {
    // Resets the tab: no download rows, and the browser back to hidden 1 x 1 until a page has
    // finished loading.
    m_lboxDown->clear();
    m_lboxDown->setVisible(false);
    m_wb->setAlign(kit::Align::None);
    m_wb->setSize({1, 1});
    m_wb->setVisible(false);
    m_wb->setCaching(true);
    updateHistoryButtons();
    GoByTID(m_owner.kind.TID);
}

std::string ManagerOnlineTab::searchText() const {
    return kStrings::Trim(m_edtSearchOnline->text());
}

void ManagerOnlineTab::updateSearchButtons() {
    // Exactly one of Go and clear shows: Go for empty text, clear otherwise.
    const bool empty = searchText().empty();
    m_btClearOnline->setVisible(!empty);
    m_btSearchOnline->setVisible(empty);
}

void ManagerOnlineTab::runSearch() {
    const std::string keyword = searchText();
    // An empty keyword reloads the category last browsed instead of searching.
    if (keyword.empty()) {
        GoByTID(curTID);
        return;
    }
    // Counts characters, not bytes: "a" (1) is refused, while two CJK characters (6 bytes, 2 code
    // points) pass.
    if (characterCount(keyword) < 2) {
        m_owner.tell(KLang::lang("The search keyword can not be less than 2 words."));
        m_edtSearchOnline->setFocus();
        return;
    }
    // Encoded, so "&", "#", "+" and "%" stay part of the keyword.
    m_wb->navigate(categoryPage(m_owner.kind.TID) + "&q=" + KEncode::PercentEncode(keyword));
}

void ManagerOnlineTab::clearSearch() {
    // Notify::No keeps onChangeTracking from firing, so the buttons are updated by hand; runSearch
    // then sees an empty edit and goes back to curTID.
    m_edtSearchOnline->setText("", kit::Notify::No);
    updateSearchButtons();
    runSearch();
}

void ManagerOnlineTab::updateHistoryButtons() {
    m_btBack->setEnabled(m_wb->canGoBack());
    m_btForward->setEnabled(m_wb->canGoForward());
}

void ManagerOnlineTab::pageStarted() {
    m_aniOnline->setVisible(true);
    m_aniOnline->setEnabled(true);
    updateHistoryButtons();
}

void ManagerOnlineTab::pageFinished() {
    // Each finished page restarts the timer; the first one moves the browser from 1 x 1 to fill
    // the page. The Installed tab's loading label is hidden here as well.
    tmWbShow.start();
    m_aniOnline->setVisible(false);
    m_aniOnline->setEnabled(false);
    m_owner.installed().lbloading().setVisible(false);
    m_wb->setCaching(true);
    updateHistoryButtons();
}

void ManagerOnlineTab::showBrowser() {
    m_wb->setAlign(kit::Align::Client);
    m_wb->setVisible(true);
    m_wb->setCaching(true);
}

// The gallery's pages are drawn by the browser at its own scale: the zoom brings them to the
// window's.
void ManagerOnlineTab::onlineTabSelected() {
    const float scale = m_owner.form.scale();
    // The zoom is the scale squared: at 1.5 it is 225 %; at 1.25 it is 156.25, rounded half-even
    // to 156. At scale 1 the zoom is left unchanged.
    if (scale != 1)
        m_wb->setZoomPercent(static_cast<int>(kit::roundHalfEven(100.0 * scale * scale)));
}

// ---- downloads

void ManagerOnlineTab::beforeFileDownload(const std::string& url, bool& cancel) {
    cancel = true;
    StartDownFile(url);
    pageFinishedIndicator();
}

// The browser's own download was refused: no page load follows to stop the indicator.
void ManagerOnlineTab::pageFinishedIndicator() {
    m_aniOnline->setVisible(false);
    m_aniOnline->setEnabled(false);
    updateHistoryButtons();
}

void ManagerOnlineTab::StartDownFile(const std::string& url) {
    ManagerTabsHost& host = m_owner.host;
    const auto plan = DownloadRow::PlanFor(url, host.GalleryDownloadFolder(), *m_owner.kind.itemsPath);
    // A URL without a plan is dropped silently: no row is added.
    if (!plan)
        return;
    auto& row = static_cast<DownloadCard&>(
        m_lboxDown->addItem(std::make_unique<DownloadCard>(plan->title, plan->localFile)));
    // The new row becomes the selected one.
    m_lboxDown->setItemIndex(row.itemIndex());
    row.setState(DownloadRow::ConnectingText());
    row.onClose = [this](DownloadCard& r) { OnItemBtCloseClick(r); };
    const kit::AliveToken alive = row.token();
    // The handlers capture the row by reference; the guard drops any event that comes after the
    // row is freed.
    const auto guard = [alive](auto handler) {
        return [alive, handler](auto&&... args) {
            if (alive.isAlive())
                handler(std::forward<decltype(args)>(args)...);
        };
    };
    ManagerTabsHost::GalleryDownloadEvents events;
    events.progress =
        guard([&row](std::int64_t read, std::int64_t length) { row.setProgress(read, length); });
    events.installing = guard([&row] {
        row.setState(DownloadRow::InstallingText());
        // While installing, the row cannot be closed.
        row.setCloseShown(false);
    });
    events.finished =
        guard([this, &row](const DownloadRow::Outcome& outcome) { downloadFinished(row, outcome); });
    // The row holds the download; resetting row.download frees it.
    row.download = host.DownloadPackage(url, *plan, m_owner.kind.AssetItemFileName, std::move(events));
    m_lboxDown->setVisible(true);
    UpdateTiOnlineText();
}

// A package installed: the Installed list shows the new theme, the row goes a little later. A
// failed one keeps its row with the reason until the user closes it.
void ManagerOnlineTab::downloadFinished(DownloadCard& row, const DownloadRow::Outcome& outcome) {
    // The finished download is released before the row shows its outcome.
    row.download.reset();
    if (!outcome.succeeded()) {
        row.setState(DownloadRow::OutcomeText(outcome), DownloadCard::kErrorColor);
        row.setCloseShown(true);
        UpdateTiOnlineText();
        return;
    }
    m_owner.miRefreshClick();
    // Hidden at once so the caption's count drops; the row itself leaves after kInstalledRowMs
    // (2000 ms).
    row.setVisible(false);
    UpdateTiOnlineText();
    // The timer is made with the row's token and kept in the row.
    row.removal = std::make_unique<kit::Timer>(m_owner.timers, row.token());
    row.removal->setInterval(kInstalledRowMs);
    row.removal->onTimer = [this, &row] { removeDownloadRowLater(row); };
    row.removal->start();
}

// Freeing the row frees its download, which stops it and removes its partial file.
void ManagerOnlineTab::OnItemBtCloseClick(DownloadCard& row) {
    row.download.reset();
    // Hidden first so the caption no longer counts it while removal waits.
    row.setVisible(false);
    row.setState(DownloadRow::CancellingText());
    UpdateTiOnlineText();
    removeDownloadRowLater(row);
}

// Posted: the row's own button or timer asks, and must not be freed under its handler.
void ManagerOnlineTab::removeDownloadRowLater(DownloadCard& row) {
    m_owner.dispatcher.post(row.token(), [this, &row] {
        m_lboxDown->removeItem(row.itemIndex());
        // The list hides once its last row is gone.
        m_lboxDown->setVisible(m_lboxDown->count() > 0);
        UpdateTiOnlineText();
    });
}

int ManagerOnlineTab::UpdateTiOnlineText() {
    int count = 0;
    for (const kit::ListBoxItem* item : m_lboxDown->items())
        count += item->isVisible();
    const std::string online = KLang::lang("Online");
    m_page->setText(count == 0 ? online : online + " [" + std::to_string(count) + "]");
    return count;
}

int ManagerOnlineTab::runningDownloads() const {
    int count = 0;
    for (const kit::ListBoxItem* item : m_lboxDown->items())
        count += static_cast<const DownloadCard*>(item)->isRunning();
    return count;
}

} // namespace Lumivo
