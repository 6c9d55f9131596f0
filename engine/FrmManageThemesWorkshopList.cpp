// The theme manager's WorkShop list: the page query, the page files that show a page at once
// while its live result comes, the prefetch of the next page, the page bar, search and sort.
#include "FileIO.h"
#include "FrmManageThemesImpl.h"
#include "KLang.h"
#include "kStrings.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Lumivo {

namespace {

constexpr float kPageButtonWidth = 30;
constexpr float kPageButtonGap = 3;
constexpr float kCurrentPageFontSize = 14;
const kit::AlphaColor kOtherPageColour = kit::MakeColor(0xC0, 0xC0, 0xC0);
// The page buttons' face: dark, so that the silver of the other pages reads (about 6:1), and the
// current page in white.
const kit::AlphaColor kPageFace = kit::MakeColor(60, 64, 72);
const kit::AlphaColor kCurrentPageColour = kit::MakeColor(255, 255, 255);

void showLoading(kit::BusyIndicator& indicator, bool shown) {
    indicator.setVisible(shown);
    indicator.setEnabled(shown);
}

} // namespace

// ---- the page shown

void TFrmManageThemes::Impl::UpdateListWS() {
    tmSearchWS.stop();
    wsItemDic.clear();
    if (!host.IsSteamInited()) {
        hoveredWsCard = nullptr;
        lboxWS->clear();
        showLoading(*aniLoading, false);
        lbHintWS->setVisible(false);
        lbNoSteam->setVisible(true);
        lbNoSteam->bringToFront();
        return;
    }
    lbNoSteam->setVisible(false);
    lbHintWS->setVisible(true);
    // The pages shown so far answer another search: their page number means nothing for this one.
    if (const std::string search = searchTextWS(); search != queriedSearchWS) {
        queriedSearchWS = search;
        currentPageIndex = 1;
    }
    showPageWS(currentPageIndex);
}

// The page file first, at once, then the live page when Steam answers.
void TFrmManageThemes::Impl::showPageWS(int page) {
    showLoading(*aniLoading, true);
    showCachedPage(page);
    sendQuery(page, guarded([this](const KSteamData::QueryPage& result) {
        DoOnWorkshopQueryCompleted(result, false);
    }));
}

// An unreadable page file shows nothing; the live result comes all the same.
bool TFrmManageThemes::Impl::showCachedPage(int page) {
    const std::string file = pageFile(page);
    if (file.empty() || !FileIO::FileExists(file))
        return false;
    const KJson::Document cached = KJson::Document::load(file);
    if (!cached.loaded() || !cached.tree().is_array())
        return false;
    KSteamData::QueryPage result;
    result.items = cached.tree();
    result.page = page;
    DoOnWorkshopQueryCompleted(result, true);
    return true;
}

void TFrmManageThemes::Impl::sendQuery(int page, std::function<void(const KSteamData::QueryPage&)> done) {
    ManagerHost::WorkshopQuery query;
    query.search = queriedSearchWS;
    query.tag = curAssetKind;
    query.page = page;
    query.sortByPopular = sortByPopular;
    host.QueryWorkshopPage(query, std::move(done));
}

// A live page is kept as its page file and the next page is fetched ahead into its own. A failed
// query changes neither the list nor the files: the page the user sees stays good.
void TFrmManageThemes::Impl::DoOnWorkshopQueryCompleted(const KSteamData::QueryPage& page, bool cached) {
    if (page.failed()) {
        queryFailed();
        return;
    }
    if (!cached) {
        savePageFile(page);
        sendQuery(page.page + 1, guarded([this](const KSteamData::QueryPage& next) {
            if (!next.failed())
                savePageFile(next);
        }));
    }
    rebuildListWS(page.items, page.page);
    requestVisibleWsThumbnails();
    // A cached page is shown while the live one is still coming.
    if (!cached)
        showLoading(*aniLoading, false);
}

void TFrmManageThemes::Impl::queryFailed() {
    // Paging goes on from the page still shown.
    currentPageIndex = shownPageWS;
    showLoading(*aniLoading, false);
    lbHintWS->setVisible(true);
    lbHintWS->setText(KLang::lang("Unable to load the Workshop page"));
}

void TFrmManageThemes::Impl::rebuildListWS(const KJson::Json& results, int page) {
    // Whatever fails below, the list takes input and layout again.
    struct EndRebuild {
        Impl& impl;
        ~EndRebuild() {
            impl.lboxWS->endUpdate();
            impl.isInitingWS = false;
        }
    };
    isInitingWS = true;
    lboxWS->beginUpdate();
    const EndRebuild rebuilt{*this};
    // A result shows its own page (a late one too); the page bar and paging follow it.
    shownPageWS = currentPageIndex = page;
    std::vector<ThemeItems::TItemInfo> entries;
    if (results.is_array())
        for (const KJson::Json& result : results)
            entries.push_back(WorkshopPages::ItemOf(result));
    // Popular keeps the order Steam ranked them in.
    if (!sortByPopular)
        ThemeItems::Sort(entries, WSSortBy);
    hoveredWsCard = nullptr;
    lboxWS->clear();
    wsItemDic.clear();
    const WorkshopPages::Paging paging =
        WorkshopPages::PagingOf(page, static_cast<int>(entries.size()), host.WorkshopItemAllCount());
    lbHintWS->setText(WorkshopPages::HintText(KLang::lang("Showing %s-%s of %s entries"), paging));
    plWorkshopPageButtons->setVisible(paging.barVisible);
    if (paging.barVisible)
        UpdateWorkshopPageButtons(paging);
    if (host.IsSteamInited())
        workshopSubscribedItemSl = host.SubscribedItemIds();
    const WorkshopCardTexts texts = cardTexts();
    const std::string sizeLabel = KLang::lang("FileSize");
    const std::string timeLabel = KLang::lang("Updated Time");
    for (ThemeItems::TItemInfo& entry : entries) {
        const bool subscribed = std::find(workshopSubscribedItemSl.begin(), workshopSubscribedItemSl.end(),
                                          entry.steamID) != workshopSubscribedItemSl.end();
        std::string info = WorkshopPages::InfoText(entry, sizeLabel, timeLabel);
        auto card = std::make_unique<WorkshopCard>(*this, std::move(entry), std::move(info), texts, subscribed);
        auto& added = static_cast<WorkshopCard&>(lboxWS->addItem(std::move(card)));
        wsItemDic.emplace(added.id(), &added);
    }
}

WorkshopCardTexts TFrmManageThemes::Impl::cardTexts() const {
    using KLang::lang;
    return {lang("LOADING"), lang("Like"), lang("Comment"), lang("Preview"), lang("Link"), lang("Download")};
}

// ---- page files

std::string TFrmManageThemes::Impl::pageFile(int page) const {
    const std::string folder = host.WorkshopCacheFolder(ManagerHost::WorkshopAppId::AppIdFile);
    if (folder.empty())
        return {};
    return FileIO::WithTrailingDelimiter(folder) + WorkshopPages::PageFileName(curAssetKind, page);
}

// Losing a page file only costs the quick first show of that page.
void TFrmManageThemes::Impl::savePageFile(const KSteamData::QueryPage& page) const {
    const std::string file = pageFile(page.page);
    if (file.empty())
        return;
    FileIO::CreateDirectoryTree(host.WorkshopCacheFolder(ManagerHost::WorkshopAppId::AppIdFile));
    KJson::SaveFile(file, page.items);
}

// ---- thumbnails

// Only cards on screen ask for their pictures, each once.
void TFrmManageThemes::Impl::requestVisibleWsThumbnails() {
    const float top = lboxWS->scrollOffset();
    const float bottom = top + lboxWS->height();
    for (kit::ListBoxItem* item : lboxWS->items()) {
        const kit::RectF r = item->boundsRect();
        if (!item->isVisible() || r.bottom <= top || r.top >= bottom)
            continue;
        auto* card = static_cast<WorkshopCard*>(item);
        if (card->claimThumbnailRequest())
            loadWsThumbnail(*card, ManagerHost::WorkshopAppId::AppIdFile);
    }
}

void TFrmManageThemes::Impl::scheduleWsThumbnailCheck() {
    if (std::exchange(wsThumbnailCheckPosted, true))
        return;
    dispatcher.post(form.token(), [this] {
        wsThumbnailCheckPosted = false;
        requestVisibleWsThumbnails();
    });
}

void TFrmManageThemes::Impl::loadWsThumbnail(WorkshopCard& card, ManagerHost::WorkshopAppId cache) {
    const std::string folder = host.WorkshopCacheFolder(cache);
    if (folder.empty())
        return;
    const ThemeItems::ThumbnailFiles files{WorkshopPages::ThumbnailFile(folder, card.id()),
                                           WorkshopPages::PreviewFile(folder, card.id())};
    host.LoadThumbnailFile(files, [&card, alive = card.token()](kit::Bitmap picture) {
        if (alive.isAlive())
            card.setThumbnail(std::move(picture));
    });
}

// ---- the page bar

void TFrmManageThemes::Impl::UpdateWorkshopPageButtons(const WorkshopPages::Paging& paging) {
    layPageButtons->beginUpdate();
    while (!layPageButtons->children().empty())
        layPageButtons->remove(*layPageButtons->children().back());
    for (int page = 1; page <= paging.pages; ++page) {
        auto& b =
            layPageButtons->addPlaced<kit::SpeedButton>({.name = "btPage" + std::to_string(page),
                                                         .align = kit::Align::Left,
                                                         .size = {kPageButtonWidth, layPageButtons->height()},
                                                         .margins = {0, 0, kPageButtonGap, 0},
                                                         .text = std::to_string(page)});
        b.setTag(page);
        b.setFaceColor(kPageFace);
        kit::TextSettings s = b.textSettings();
        if (page == currentPageIndex) {
            s.font.size = kCurrentPageFontSize;
            s.font.style.insert(kit::FontStyle::Bold);
            s.fontColor = kCurrentPageColour;
        } else {
            s.fontColor = kOtherPageColour;
        }
        b.setTextSettings(s);
        // After the click: showing the page rebuilds these buttons.
        b.onClick = [this, page](kit::Control&) {
            dispatcher.post(form.token(), [this, page] { goToPage(page); });
        };
    }
    layPageButtons->endUpdate();
    layPageButtons->setWidth(static_cast<float>(paging.pages) * (kPageButtonWidth + kPageButtonGap));
    btPrev->setEnabled(paging.prevEnabled);
    btNext->setEnabled(paging.nextEnabled);
    placePageButtons();
}

// The buttons centred in the bar, Prev and Next one gap off either side.
void TFrmManageThemes::Impl::placePageButtons() {
    const float y = (plWorkshopPageButtons->height() - layPageButtons->height()) / 2;
    const float x = (plWorkshopPageButtons->width() - layPageButtons->width()) / 2;
    layPageButtons->setBounds(x, y, layPageButtons->width(), layPageButtons->height());
    btPrev->setBounds(x - kPageButtonGap - btPrev->width(), y, btPrev->width(), btPrev->height());
    btNext->setBounds(x + layPageButtons->width(), y, btNext->width(), btNext->height());
}

void TFrmManageThemes::Impl::goToPage(int page) {
    if (page < 1)
        return;
    currentPageIndex = page;
    showPageWS(page);
}

// ---- search and sort

std::string TFrmManageThemes::Impl::searchTextWS() const {
    return kStrings::Trim(edtSearchWS->text());
}

void TFrmManageThemes::Impl::searchChangedWS() {
    tmSearchWS.start();
}

void TFrmManageThemes::Impl::runSearchWS() {
    UpdateListWS();
}

void TFrmManageThemes::Impl::searchFocusChangedWS(bool focused) {
    if (focused)
        edtSearchWS->setCueText("");
    else if (searchTextWS().empty())
        edtSearchWS->setCueText(searchHintWS);
}

void TFrmManageThemes::Impl::sortChangedWS() {
    if (isIniting)
        return;
    const int index = combSortWS->itemIndex();
    WSSortBy = index == 1 ? "name" : index == 2 ? "popular" : "date";
    sortByPopular = index == 2;
    // Another order makes other pages.
    currentPageIndex = 1;
    UpdateListWS();
}

} // namespace Lumivo
