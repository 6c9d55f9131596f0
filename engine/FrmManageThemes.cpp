#include "FrmManageThemes.h"

#include "FrmManageThemesImpl.h"
#include "KDateTime.h"
#include "KLang.h"
#include "kStrings.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "uCfg.h"

#include <cstdint>
#include <utility>

namespace Lumivo {

namespace {

constexpr std::int64_t kRefreshDelayMs = 200;
constexpr std::int64_t kSearchDelayMs = 500;
constexpr std::int64_t kDrawerDelayMs = 100;
constexpr std::int64_t kSteamPumpMs = 1000;
constexpr std::int64_t kWbShowDelayMs = 100; // after a page loaded, the browser takes its place

// A one-shot timer: it stops itself before its work runs.
void OneShot(kit::Timer& timer, std::int64_t ms, std::function<void()> work) {
    timer.setInterval(ms);
    timer.onTimer = [&timer, work = std::move(work)] {
        timer.stop();
        work();
    };
}

} // namespace

// ---- TFrmManageThemes

TFrmManageThemes::TFrmManageThemes(kit::FormServices& services, kit::TimerService& timers, ManagerHost& host,
                                   kit::Dialogs& dialogs)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmManageThemes"))),
      m_impl(std::make_unique<Impl>(*this, services, timers, host, dialogs)) {}

// The controls go first: the drawer's slide runs on the animation driver the state holds.
TFrmManageThemes::~TFrmManageThemes() {
    m_form.reset();
}

kit::AliveToken TFrmManageThemes::token() const {
    return m_form->token();
}

void TFrmManageThemes::Open(ManagerTab tab) {
    m_impl->Open(tab);
}

void TFrmManageThemes::miRefreshClick() {
    m_impl->tmrefresh.start();
}

void TFrmManageThemes::InitLocalList() {
    m_impl->InitLocalList();
}

void TFrmManageThemes::Updatelist() {
    m_impl->Updatelist();
}

void TFrmManageThemes::UpdatelistMonitor() {
    m_impl->UpdatelistMonitor();
}

void TFrmManageThemes::RefreshLang() {
    m_impl->RefreshLang();
}

// The workshop helper's reports; any other command is not the manager's.
void TFrmManageThemes::HandleCopyData(std::string_view command, std::string_view param) {
    if (kStrings::eq(command, "WorkshopQueryItemDetialCompleted"))
        m_impl->LoadSteamWorkshopDic();
    else if (kStrings::eq(command, "PreviewDownloaded"))
        m_impl->UpdatePreviewById(param);
    else if (kStrings::eq(command, "ItemPackageInstalled"))
        miRefreshClick();
}

const std::vector<ThemeItems::TItemInfo>& TFrmManageThemes::items() const {
    return m_impl->mItemList;
}

int TFrmManageThemes::curMonitorIndex() const {
    return m_impl->curMonitorIndex;
}

// ---- Impl: showing and closing

TFrmManageThemes::Impl::Impl(TFrmManageThemes& self, kit::FormServices& services, kit::TimerService& timers,
                             ManagerHost& host, kit::Dialogs& dialogs)
    : self(self), form(self.form()), host(host), dialogs(dialogs), dispatcher(services.dispatcher),
      timers(timers), animations(timers, services.clock), tmrefresh(timers), tmSearchInstalled(timers),
      tmshow(timers), tmSearchWS(timers), tmSteam(timers), tmWbShow(timers) {
    OneShot(tmrefresh, kRefreshDelayMs, [this] { InitLocalList(); });
    OneShot(tmSearchInstalled, kSearchDelayMs, [this] { Updatelist(); });
    OneShot(tmshow, kDrawerDelayMs, [this] { openDrawerIfSeveralMonitors(); });
    OneShot(tmSearchWS, kSearchDelayMs, [this] { UpdateListWS(); });
    tmSteam.setInterval(kSteamPumpMs);
    tmSteam.onTimer = [this] { this->host.SteamUpdateCallbacks(); };
    OneShot(tmWbShow, kWbShowDelayMs, [this] { showBrowser(); });
    buildControls();
    buildMenus();
    RefreshLang();
    LoadSteamWorkshopDic();
    showMonitorButton();
    prepareOnline();
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent& e) { closeQuery(e); };
}

// The WorkShop tab shows only while Steam runs: asked for before, it is chosen once Steam does.
// Each showing tries to start Steam while it does not run.
void TFrmManageThemes::Impl::Open(ManagerTab tab) {
    const bool first = !std::exchange(wasShown, true);
    form.show();
    const bool chosen = tabs->setActiveTab(tab == ManagerTab::WorkShop ? *tabWorkShop
                                           : tab == ManagerTab::Online ? *tabOnline
                                                                       : *tabInstalled);
    workShopTabWanted = tab == ManagerTab::WorkShop && !chosen;
    if (!first) {
        if (!host.IsSteamInited())
            InitSteam();
        return;
    }
    showMonitorButton();
    isIniting = true;
    InitLocalList();
    InitSteam();
    tmshow.start();
    if (self.onShown)
        self.onShown(self);
}

void TFrmManageThemes::Impl::closeQuery(kit::CloseQueryEvent& e) {
    if (runningDownloads() > 0 && !ask(KLang::lang("Tasks downloading, confirm exit?"))) {
        e.canClose = false;
        return;
    }
    dispatcher.post(form.token(), [this] {
        if (self.onClosed)
            self.onClosed(self);
    });
}

// ---- the scan

// Inputs are taken here, on the main thread; the result comes back through the dispatcher and is
// swapped in on the main thread, so the list is never read while a scan writes it.
void TFrmManageThemes::Impl::InitLocalList() {
    if (isInitingLocalList) {
        rescanRequested = true;
        return;
    }
    ThemeItems::ScanInputs inputs;
    inputs.themesPath = uCfg::ThemesPath;
    inputs.steamInited = host.IsSteamInited();
    if (inputs.steamInited) {
        inputs.subscribed = host.SubscribedItems();
        inputs.workshopTitles = downloadingTitles(inputs.subscribed);
    }
    inputs.now = KDateTime::CurGMT();
    // Set once the inputs are there: a failure to gather them must not block every later scan.
    isInitingLocalList = true;
    host.RunInBackground([this, inputs = std::move(inputs), alive = form.token(), &dispatcher = dispatcher] {
        std::vector<ThemeItems::TItemInfo> items;
        try {
            items = ThemeItems::ScanThemes(inputs);
        } catch (...) {
            // Whatever went wrong, the scan must end, or no later scan would ever start.
        }
        dispatcher.post(alive,
                        [this, items = std::move(items)]() mutable { scanFinished(std::move(items)); });
    });
}

void TFrmManageThemes::Impl::scanFinished(std::vector<ThemeItems::TItemInfo> items) {
    mItemList = std::move(items);
    ThemeItems::CollectTags(mItemList, allTags);
    isInitingLocalList = false;
    Updatelist();
    if (std::exchange(rescanRequested, false))
        InitLocalList();
}

// ---- the list

void TFrmManageThemes::Impl::Updatelist() {
    isIniting = true;
    forgetHovered();
    tmSearchInstalled.stop();
    ThemeItems::Sort(mItemList, sortBy);
    const std::string search = searchText();
    const std::string noPreview = KLang::lang("NO PREVIEW");
    const std::string downloading = KLang::lang("DOWNLOADING") + "...";
    lbox->beginUpdate();
    lbox->clear();
    for (const ThemeItems::TItemInfo& item : mItemList)
        if (ThemeItems::MatchesSearch(item, search))
            lbox->addItem(
                std::make_unique<ThemeCard>(*this, item, item.isDownloading ? downloading : noPreview));
    lbox->endUpdate();
    isIniting = false;
    selectAfterRebuild();
    lbloading->setVisible(false);
    btClear->setVisible(!search.empty());
    btSearch->setVisible(search.empty());
    tabInstalled->setText(ThemeItems::InstalledTabText(mItemList));
    lbFilter->setText(ThemeItems::CountText(lbox->count()));
    requestVisibleThumbnails();
}

// The theme of the preferences' monitor, else the first item.
void TFrmManageThemes::Impl::selectAfterRebuild() {
    if (lbox->count() == 0)
        return;
    std::vector<std::string> folders;
    folders.reserve(static_cast<std::size_t>(lbox->count()));
    for (const kit::ListBoxItem* item : lbox->items())
        folders.push_back(item->tagString());
    const int preselected = ThemeItems::PreselectedIndex(folders, host.PreferredMonitorIndex());
    lbox->setItemIndex(preselected >= 0 ? preselected : 0);
    updateFrames();
}

void TFrmManageThemes::Impl::updateFrames() {
    for (kit::ListBoxItem* item : lbox->items())
        static_cast<ThemeCard*>(item)->setFramed(item->isSelected());
}

// Only cards on screen ask for their pictures, each once: off-screen ones must not hold up the
// first screen.
void TFrmManageThemes::Impl::requestVisibleThumbnails() {
    const float top = lbox->scrollOffset();
    const float bottom = top + lbox->height();
    for (kit::ListBoxItem* item : lbox->items()) {
        const kit::RectF r = item->boundsRect();
        if (!item->isVisible() || r.bottom <= top || r.top >= bottom)
            continue;
        auto* card = static_cast<ThemeCard*>(item);
        if (!card->claimThumbnailRequest())
            continue;
        host.LoadThumbnail(card->entry(), [card, alive = card->token()](kit::Bitmap picture) {
            if (alive.isAlive())
                card->setThumbnail(std::move(picture));
        });
    }
}

// After a scroll or resize, once the list has placed its items.
void TFrmManageThemes::Impl::scheduleThumbnailCheck() {
    if (std::exchange(thumbnailCheckPosted, true))
        return;
    dispatcher.post(form.token(), [this] {
        thumbnailCheckPosted = false;
        requestVisibleThumbnails();
    });
}

// ---- search and sort

std::string TFrmManageThemes::Impl::searchText() const {
    return kStrings::Trim(edtSearch->text());
}

void TFrmManageThemes::Impl::searchChanged() {
    tmSearchInstalled.start();
}

void TFrmManageThemes::Impl::runSearch() {
    tmSearchInstalled.stop();
    Updatelist();
}

void TFrmManageThemes::Impl::clearSearch() {
    edtSearch->setText("", kit::Notify::No);
    if (!edtSearch->isFocused())
        edtSearch->setCueText(searchHint);
    runSearch();
}

// The hint stays off while the edit has the focus and comes back on leaving it blank.
void TFrmManageThemes::Impl::searchFocusChanged(bool focused) {
    if (focused)
        edtSearch->setCueText("");
    else if (searchText().empty())
        edtSearch->setCueText(searchHint);
}

void TFrmManageThemes::Impl::sortChanged() {
    if (isIniting) {
        // Not taken while the list is being built: the combo shows the order in force.
        combSort->setItemIndex(sortBy == "name" ? 1 : 0, kit::Notify::No);
        return;
    }
    sortBy = combSort->itemIndex() == 1 ? "name" : "date";
    Updatelist();
}

} // namespace Lumivo
