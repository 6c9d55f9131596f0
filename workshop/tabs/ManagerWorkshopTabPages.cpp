// The WorkShop tab's list: the page query, the page files that show a page at once while its live
// result comes, the prefetch of the next page, search and sort.
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerWorkshopTab.h"
#include "shared/kStrings.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/ListBox.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace Lumivo {

void ManagerWorkshopTab::showLoading(bool shown) {
    m_aniLoading->setVisible(shown);
    m_aniLoading->setEnabled(shown);
}

// ---- the page shown

void ManagerWorkshopTab::UpdateListWS() {
    m_search.cancelPending();
    wsItemDic.clear();
    kit::Label& hint = m_search.label();
    if (!m_owner.host.IsSteamInited()) {
        m_hoveredWsCard = nullptr;
        m_lboxWS->clear();
        showLoading(false);
        hint.setVisible(false);
        m_lbNoSteam->setVisible(true);
        m_lbNoSteam->bringToFront();
        return;
    }
    m_lbNoSteam->setVisible(false);
    hint.setVisible(true);
    // The pages shown so far answer another search: their page number means nothing for this one.
    if (const std::string search = m_search.text(); search != m_queriedSearch) {
        m_queriedSearch = search;
        currentPageIndex = 1;
    }
    showPageWS(currentPageIndex);
}

// The page file first, at once, then the live page when Steam answers.
void ManagerWorkshopTab::showPageWS(int page) {
    showLoading(true);
    showCachedPage(page);
    sendQuery(page, m_owner.guarded([this](const KSteamData::QueryPage& result) {
        DoOnWorkshopQueryCompleted(result, false);
    }));
}

// An unreadable page file shows nothing; the live result comes all the same.
bool ManagerWorkshopTab::showCachedPage(int page) {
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

void ManagerWorkshopTab::sendQuery(int page, std::function<void(const KSteamData::QueryPage&)> done) {
    ManagerTabsHost::WorkshopQuery query;
    query.search = m_queriedSearch;
    query.tag = m_owner.kind.curAssetKind;
    query.page = page;
    query.sortByPopular = m_sortByPopular;
    m_owner.host.QueryWorkshopPage(query, std::move(done));
}

// A live page is kept as its page file and the next page is fetched ahead into its own. A failed
// query changes neither the list nor the files: the page the user sees stays good.
void ManagerWorkshopTab::DoOnWorkshopQueryCompleted(const KSteamData::QueryPage& page, bool cached) {
    if (page.failed()) {
        queryFailed();
        return;
    }
    if (!cached) {
        savePageFile(page);
        sendQuery(page.page + 1, m_owner.guarded([this](const KSteamData::QueryPage& next) {
            if (!next.failed())
                savePageFile(next);
        }));
    }
    rebuildListWS(page.items, page.page);
    requestVisibleWsThumbnails();
    // A cached page is shown while the live one is still coming.
    if (!cached)
        showLoading(false);
}

void ManagerWorkshopTab::queryFailed() {
    // Paging goes on from the page still shown.
    currentPageIndex = m_shownPageWS;
    showLoading(false);
    m_search.label().setVisible(true);
    m_search.label().setText(KLang::lang("Unable to load the Workshop page"));
}

void ManagerWorkshopTab::rebuildListWS(const KJson::Json& results, int page) {
    // Whatever fails below, the list takes input and layout again.
    struct EndRebuild {
        ManagerWorkshopTab& tab;
        ~EndRebuild() {
            tab.m_lboxWS->endUpdate();
            tab.isInitingWS = false;
        }
    };
    isInitingWS = true;
    m_lboxWS->beginUpdate();
    const EndRebuild rebuilt{*this};
    // A result shows its own page (a late one too); the page bar and paging follow it.
    m_shownPageWS = currentPageIndex = page;
    std::vector<ThemeItems::TItemInfo> entries;
    if (results.is_array())
        for (const KJson::Json& result : results)
            entries.push_back(WorkshopPages::ItemOf(result));
    // Popular keeps the order Steam ranked them in.
    if (!m_sortByPopular)
        ThemeItems::Sort(entries, WSSortBy);
    m_hoveredWsCard = nullptr;
    m_lboxWS->clear();
    wsItemDic.clear();
    ManagerTabsHost& host = m_owner.host;
    const WorkshopPages::Paging paging =
        WorkshopPages::PagingOf(page, static_cast<int>(entries.size()), host.WorkshopItemAllCount());
    m_search.label().setText(WorkshopPages::HintText(KLang::lang("Showing %s-%s of %s entries"), paging));
    m_pageBar.show(paging, currentPageIndex);
    if (host.IsSteamInited())
        workshopSubscribedItemSl = host.SubscribedItemIds();
    const WorkshopCardTexts texts = cardTexts();
    const std::string sizeLabel = KLang::lang("FileSize");
    const std::string timeLabel = KLang::lang("Updated Time");
    for (ThemeItems::TItemInfo& entry : entries) {
        const bool subscribed = std::find(workshopSubscribedItemSl.begin(), workshopSubscribedItemSl.end(),
                                          entry.steamID) != workshopSubscribedItemSl.end();
        std::string info = WorkshopPages::InfoText(entry, sizeLabel, timeLabel);
        auto card =
            std::make_unique<WorkshopCard>(*this, std::move(entry), std::move(info), texts, subscribed);
        auto& added = static_cast<WorkshopCard&>(m_lboxWS->addItem(std::move(card)));
        wsItemDic.emplace(added.id(), &added);
    }
}

WorkshopCardTexts ManagerWorkshopTab::cardTexts() const {
    using KLang::lang;
    return {lang("LOADING"), lang("Like"), lang("Comment"), lang("Preview"), lang("Link"), lang("Download")};
}

void ManagerWorkshopTab::goToPage(int page) {
    if (page < 1)
        return;
    currentPageIndex = page;
    showPageWS(page);
}

// ---- page files

std::string ManagerWorkshopTab::pageFile(int page) const {
    const std::string folder = m_owner.host.WorkshopCacheFolder(ManagerTabsHost::WorkshopAppId::AppIdFile);
    if (folder.empty())
        return {};
    return FileIO::WithTrailingDelimiter(folder) + WorkshopPages::PageFileName(m_owner.kind.curAssetKind, page);
}

// Losing a page file only costs the quick first show of that page.
void ManagerWorkshopTab::savePageFile(const KSteamData::QueryPage& page) const {
    const std::string file = pageFile(page.page);
    if (file.empty())
        return;
    FileIO::CreateDirectoryTree(m_owner.host.WorkshopCacheFolder(ManagerTabsHost::WorkshopAppId::AppIdFile));
    KJson::SaveFile(file, page.items);
}

// ---- thumbnails

// Only cards on screen ask for their pictures, each once.
void ManagerWorkshopTab::requestVisibleWsThumbnails() {
    const float top = m_lboxWS->scrollOffset();
    const float bottom = top + m_lboxWS->height();
    for (kit::ListBoxItem* item : m_lboxWS->items()) {
        const kit::RectF r = item->boundsRect();
        if (!item->isVisible() || r.bottom <= top || r.top >= bottom)
            continue;
        auto* card = static_cast<WorkshopCard*>(item);
        if (card->claimThumbnailRequest())
            loadWsThumbnail(*card, ManagerTabsHost::WorkshopAppId::AppIdFile);
    }
}

void ManagerWorkshopTab::scheduleWsThumbnailCheck() {
    if (std::exchange(m_wsThumbnailCheckPosted, true))
        return;
    m_owner.dispatcher.post(m_owner.form.token(), [this] {
        m_wsThumbnailCheckPosted = false;
        requestVisibleWsThumbnails();
    });
}

void ManagerWorkshopTab::loadWsThumbnail(WorkshopCard& card, ManagerTabsHost::WorkshopAppId cache) {
    const std::string folder = m_owner.host.WorkshopCacheFolder(cache);
    if (folder.empty())
        return;
    const ThemeItems::ThumbnailFiles files{WorkshopPages::ThumbnailFile(folder, card.id()),
                                           WorkshopPages::PreviewFile(folder, card.id())};
    m_owner.host.LoadThumbnailFile(files, [&card, alive = card.token()](kit::Bitmap picture) {
        if (alive.isAlive())
            card.setThumbnail(std::move(picture));
    });
}

// ---- sort

// Another order makes other pages.
void ManagerWorkshopTab::sortChanged() {
    if (m_owner.installed().isIniting())
        return;
    const int index = m_search.sort().itemIndex();
    WSSortBy = index == 1 ? "name" : index == 2 ? "popular" : "date";
    m_sortByPopular = index == 2;
    currentPageIndex = 1;
    UpdateListWS();
}

} // namespace Lumivo
