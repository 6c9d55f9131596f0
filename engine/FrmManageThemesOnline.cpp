// The manager's Online tab: the gallery's pages in the web view, its search, and the packages its
// pages offer, downloaded by the engine with a row each in the download list and installed as
// themes.
#include "DownloadCard.h"
#include "FrmManageThemesImpl.h"
#include "KEncode.h"
#include "KLang.h"
#include "ManagerStyles.h"
#include "kStrings.h"
#include "kit/base/Rounding.h"
#include "kit/ui/WebView.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "uCfg.h"

#include <cmath>

namespace Lumivo {

namespace {

constexpr char kThemesTID[] = "11";          // the gallery's category of themes
constexpr char kAssetItemFileName[] = "theme.json";
constexpr std::int64_t kInstalledRowMs = 2000; // an installed package's row stays this long

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string TFrmManageThemes::Impl::categoryPage(std::string_view tid) const {
    return host.GalleryUrl() + "/download/index.php?cg=" + std::string(tid);
}

void TFrmManageThemes::Impl::GoByTID(const std::string& tid) {
    curTID = tid;
    wb->navigate(categoryPage(tid));
}

// The first page opens as the form is made, in a browser kept 1 x 1 until a page has loaded.
void TFrmManageThemes::Impl::prepareOnline() {
    lboxDown->clear();
    lboxDown->setVisible(false);
    wb->setAlign(kit::Align::None);
    wb->setSize({1, 1});
    wb->setCaching(true);
    updateHistoryButtons();
    GoByTID(kThemesTID);
}

std::string TFrmManageThemes::Impl::searchTextOnline() const {
    return kStrings::Trim(edtSearchOnline->text());
}

void TFrmManageThemes::Impl::updateSearchButtonsOnline() {
    const bool empty = searchTextOnline().empty();
    btClearOnline->setVisible(!empty);
    btSearchOnline->setVisible(empty);
}

void TFrmManageThemes::Impl::runSearchOnline() {
    const std::string keyword = searchTextOnline();
    if (keyword.empty()) {
        GoByTID(curTID);
        return;
    }
    if (characterCount(keyword) < 2) {
        tell(KLang::lang("The search keyword can not be less than 2 words."));
        edtSearchOnline->setFocus();
        return;
    }
    // Encoded, so "&", "#", "+" and "%" stay part of the keyword.
    wb->navigate(categoryPage(kThemesTID) + "&q=" + KEncode::PercentEncode(keyword));
}

void TFrmManageThemes::Impl::clearSearchOnline() {
    edtSearchOnline->setText("", kit::Notify::No);
    updateSearchButtonsOnline();
    runSearchOnline();
}

void TFrmManageThemes::Impl::updateHistoryButtons() {
    btBack->setEnabled(wb->canGoBack());
    btForward->setEnabled(wb->canGoForward());
}

void TFrmManageThemes::Impl::pageStarted() {
    aniOnline->setVisible(true);
    aniOnline->setEnabled(true);
    updateHistoryButtons();
}

void TFrmManageThemes::Impl::pageFinished() {
    tmWbShow.start();
    aniOnline->setVisible(false);
    aniOnline->setEnabled(false);
    lbloading->setVisible(false);
    wb->setCaching(true);
    updateHistoryButtons();
}

void TFrmManageThemes::Impl::showBrowser() {
    wb->setAlign(kit::Align::Client);
    wb->setCaching(true);
}

// The gallery's pages are drawn by the browser at its own scale: the zoom brings them to the
// window's.
void TFrmManageThemes::Impl::onlineTabSelected() {
    const float scale = form.scale();
    if (scale != 1)
        wb->setZoomPercent(static_cast<int>(kit::roundHalfEven(100.0 * scale * scale)));
}

// ---- downloads

void TFrmManageThemes::Impl::beforeFileDownload(const std::string& url, bool& cancel) {
    cancel = true;
    StartDownFile(url);
    pageFinishedIndicator();
}

// The browser's own download was refused: no page load follows to stop the indicator.
void TFrmManageThemes::Impl::pageFinishedIndicator() {
    aniOnline->setVisible(false);
    aniOnline->setEnabled(false);
    updateHistoryButtons();
}

void TFrmManageThemes::Impl::StartDownFile(const std::string& url) {
    const auto plan = DownloadRow::PlanFor(url, host.GalleryDownloadFolder(), uCfg::ThemesPath);
    if (!plan)
        return;
    auto& row = static_cast<DownloadCard&>(
        lboxDown->addItem(std::make_unique<DownloadCard>(plan->title, plan->localFile)));
    lboxDown->setItemIndex(row.itemIndex());
    row.setState(DownloadRow::ConnectingText());
    row.onClose = [this](DownloadCard& r) { OnItemBtCloseClick(r); };
    const kit::AliveToken alive = row.token();
    const auto guard = [alive](auto handler) {
        return [alive, handler](auto&&... args) {
            if (alive.isAlive())
                handler(std::forward<decltype(args)>(args)...);
        };
    };
    ManagerHost::GalleryDownloadEvents events;
    events.progress = guard([&row](std::int64_t read, std::int64_t length) { row.setProgress(read, length); });
    events.installing = guard([&row] {
        row.setState(DownloadRow::InstallingText());
        row.setCloseShown(false);
    });
    events.finished = guard([this, &row](const DownloadRow::Outcome& outcome) { downloadFinished(row, outcome); });
    row.download = host.DownloadPackage(url, *plan, kAssetItemFileName, std::move(events));
    lboxDown->setVisible(true);
    UpdateTiOnlineText();
}

// A package installed: the Installed list shows the new theme, the row goes a little later. A
// failed one keeps its row with the reason until the user closes it.
void TFrmManageThemes::Impl::downloadFinished(DownloadCard& row, const DownloadRow::Outcome& outcome) {
    row.download.reset();
    if (!outcome.succeeded()) {
        row.setState(DownloadRow::OutcomeText(outcome), DownloadCard::kErrorColor);
        row.setCloseShown(true);
        UpdateTiOnlineText();
        return;
    }
    self.miRefreshClick();
    row.setVisible(false);
    UpdateTiOnlineText();
    row.removal = std::make_unique<kit::Timer>(timers, row.token());
    row.removal->setInterval(kInstalledRowMs);
    row.removal->onTimer = [this, &row] { removeDownloadRowLater(row); };
    row.removal->start();
}

// Freeing the row frees its download, which stops it and removes its partial file.
void TFrmManageThemes::Impl::OnItemBtCloseClick(DownloadCard& row) {
    row.download.reset();
    row.setVisible(false);
    row.setState(DownloadRow::CancellingText());
    UpdateTiOnlineText();
    removeDownloadRowLater(row);
}

// Posted: the row's own button or timer asks, and must not be freed under its handler.
void TFrmManageThemes::Impl::removeDownloadRowLater(DownloadCard& row) {
    dispatcher.post(row.token(), [this, &row] {
        lboxDown->removeItem(row.itemIndex());
        lboxDown->setVisible(lboxDown->count() > 0);
        UpdateTiOnlineText();
    });
}

int TFrmManageThemes::Impl::UpdateTiOnlineText() {
    int count = 0;
    for (const kit::ListBoxItem* item : lboxDown->items())
        count += item->isVisible();
    const std::string online = KLang::lang("Online");
    tabOnline->setText(count == 0 ? online : online + " [" + std::to_string(count) + "]");
    return count;
}

int TFrmManageThemes::Impl::runningDownloads() const {
    int count = 0;
    for (const kit::ListBoxItem* item : lboxDown->items())
        count += static_cast<const DownloadCard*>(item)->isRunning();
    return count;
}

} // namespace Lumivo
