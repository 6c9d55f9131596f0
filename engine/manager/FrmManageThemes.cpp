#include "engine/manager/FrmManageThemes.h"

#include "shared/KLang.h"
#include "engine/manager/ManagerForm.h"
#include "engine/manager/ManagerInstalledTab.h"
#include "engine/manager/ManagerMonitorsDrawer.h"
#include "engine/manager/ManagerOnlineTab.h"
#include "engine/manager/ManagerParts.h"
#include "engine/manager/ManagerWorkshopTab.h"
#include "shared/kStrings.h"
#include "kit/widgets/TabControl.h"
#include "shared/uCfg.h"

#include <cstdint>
#include <utility>

namespace Lumivo {

namespace {

// The window's client area in dips: four columns of cards and the tool bar above them.
constexpr int kFormWidth = 1080;
constexpr int kFormHeight = 720;
constexpr std::int64_t kRefreshDelayMs = 200;
constexpr std::int64_t kDrawerDelayMs = 100;

} // namespace

// ---- TFrmManageThemes

TFrmManageThemes::TFrmManageThemes(kit::FormServices& services, kit::TimerService& timers, ManagerHost& host,
                                   kit::Dialogs& dialogs)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmManageThemes"))),
      m_impl(std::make_unique<ManagerForm>(*this, services, timers, host, dialogs)) {}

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
    m_impl->miRefreshClick();
}

void TFrmManageThemes::InitLocalList() {
    m_impl->installed().InitLocalList();
}

void TFrmManageThemes::Updatelist() {
    m_impl->installed().Updatelist();
}

void TFrmManageThemes::UpdatelistMonitor() {
    m_impl->monitors().UpdatelistMonitor();
}

void TFrmManageThemes::RefreshLang() {
    m_impl->RefreshLang();
}

// The workshop helper's reports; any other command is not the manager's.
void TFrmManageThemes::HandleCopyData(std::string_view command, std::string_view param) {
    if (kStrings::eq(command, "WorkshopQueryItemDetialCompleted"))
        m_impl->workshop().LoadSteamWorkshopDic();
    else if (kStrings::eq(command, "PreviewDownloaded"))
        m_impl->workshop().UpdatePreviewById(param);
    else if (kStrings::eq(command, "ItemPackageInstalled"))
        miRefreshClick();
}

const std::vector<ThemeItems::TItemInfo>& TFrmManageThemes::items() const {
    return m_impl->installed().items();
}

int TFrmManageThemes::curMonitorIndex() const {
    return m_impl->curMonitorIndex;
}

// ---- ManagerForm: building, showing and closing

ManagerForm::ManagerForm(TFrmManageThemes& self, kit::FormServices& services, kit::TimerService& timers,
                         ManagerHost& host, kit::Dialogs& dialogs)
    : self(self), form(self.form()), host(host), dialogs(dialogs), dispatcher(services.dispatcher),
      timers(timers), animations(timers, services.clock), tmrefresh(timers), tmshow(timers) {
    ManagerParts::oneShot(tmrefresh, kRefreshDelayMs, [this] { installed().InitLocalList(); });
    ManagerParts::oneShot(tmshow, kDrawerDelayMs, [this] { monitors().openIfSeveralMonitors(); });
    buildControls();
    RefreshLang();
    workshop().LoadSteamWorkshopDic();
    monitors().showMonitorButton();
    online().prepareOnline();
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent& e) { closeQuery(e); };
}

ManagerForm::~ManagerForm() = default;

// The monitors drawer over the tab control, a tab each, the refresh menu of the lists.
void ManagerForm::buildControls() {
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    m_monitors = std::make_unique<ManagerMonitorsDrawer>(*this);
    m_installed = std::make_unique<ManagerInstalledTab>(*this);
    m_workshop = std::make_unique<ManagerWorkshopTab>(*this);
    m_online = std::make_unique<ManagerOnlineTab>(*this);
    auto& tabControl =
        m_monitors->content().addPlaced<kit::TabControl>({.name = "tabs", .align = kit::Align::Client});
    m_tabs = &tabControl;
    kit::TabItem& installedPage = tabControl.addTab("Installed");
    kit::TabItem& workshopPage = tabControl.addTab("WorkShop");
    kit::TabItem& onlinePage = tabControl.addTab("Online");
    // Shown once Steam runs.
    workshopPage.setTabVisible(false);
    m_installed->build(installedPage);
    m_workshop->build(workshopPage);
    m_online->build(onlinePage);
    m_monitors->build();
    tabControl.setActiveTab(installedPage);
    // The WorkShop cards on screen ask for their pictures once their page shows.
    tabControl.onChange = [this](kit::Control&) {
        m_workshop->scheduleWsThumbnailCheck();
        if (m_tabs->activeTab() == &m_online->page())
            m_online->onlineTabSelected();
    };
    const auto item = [this](ManagerMenuId id) {
        return kit::MenuItem::command(id, {}, [this, id] { runRefreshMenuItem(id); });
    };
    pmrefresh = kit::Menu({item(kMiRefresh2), item(kMiRefreshWs)});
}

void ManagerForm::RefreshLang() {
    using KLang::lang;
    form.setCaption(lang("Select Wallpaper"));
    pmrefresh.setCaption(kMiRefresh2, lang("Refresh"));
    pmrefresh.setCaption(kMiRefreshWs, lang("Refresh"));
    m_installed->RefreshLang();
    m_monitors->RefreshLang();
    m_workshop->RefreshLang();
    m_online->RefreshLang();
}

// The WorkShop tab shows only while Steam runs: asked for before, it is chosen once Steam does.
// Each showing tries to start Steam while it does not run.
void ManagerForm::Open(ManagerTab tab) {
    const bool first = !std::exchange(wasShown, true);
    form.show();
    const bool chosen = m_tabs->setActiveTab(tab == ManagerTab::WorkShop ? m_workshop->page()
                                             : tab == ManagerTab::Online ? m_online->page()
                                                                         : m_installed->page());
    m_workshop->setWanted(tab == ManagerTab::WorkShop && !chosen);
    if (!first) {
        if (!host.IsSteamInited())
            m_workshop->InitSteam();
        return;
    }
    m_monitors->showMonitorButton();
    m_installed->startIniting();
    m_installed->InitLocalList();
    m_workshop->InitSteam();
    tmshow.start();
    if (self.onShown)
        self.onShown(self);
}

void ManagerForm::closeQuery(kit::CloseQueryEvent& e) {
    if (m_online->runningDownloads() > 0 && !ask(KLang::lang("Tasks downloading, confirm exit?"))) {
        e.canClose = false;
        return;
    }
    dispatcher.post(form.token(), [this] {
        if (self.onClosed)
            self.onClosed(self);
    });
}

// ---- what the tabs share

bool ManagerForm::ask(const std::string& question) {
    kit::MessageRequest request;
    request.text = question;
    request.caption = KLang::lang(uCfg::AppTitle);
    request.icon = kit::MessageIcon::Question;
    request.buttons = kit::MessageButtons::OKCancel;
    request.owner = form.window().handle();
    request.topmost = true;
    return dialogs.message(request) == kit::ModalResult::OK;
}

void ManagerForm::tell(const std::string& message) {
    kit::MessageRequest request;
    request.text = message;
    request.caption = KLang::lang(uCfg::AppTitle);
    request.owner = form.window().handle();
    request.topmost = true;
    dialogs.message(request);
}

void ManagerForm::popup(kit::Menu& menu, kit::PointF screen) {
    const kit::AliveToken alive = form.token();
    const kit::MenuItem::Id chosen = host.ChoosePopupItem(menu, screen);
    if (alive.isAlive() && chosen != 0)
        menu.invoke(chosen);
}

void ManagerForm::popupRefreshMenu(kit::PointF screen) {
    const kit::TabItem* active = m_tabs->activeTab();
    pmrefresh.setVisible(kMiRefresh2, active == &m_installed->page());
    pmrefresh.setVisible(kMiRefreshWs, active == &m_workshop->page());
    popup(pmrefresh, screen);
}

void ManagerForm::runRefreshMenuItem(kit::MenuItem::Id id) {
    if (id == kMiRefresh2)
        miRefreshClick();
    else if (id == kMiRefreshWs)
        m_workshop->refreshWorkshop();
}

} // namespace Lumivo
