/*
 * Builds and runs the manager window. The constructor sets up the refresh timer, builds the frame,
 * the three tab objects and their pages, translates the texts, loads the Workshop names, prepares
 * the Online tab and hooks the close query. Open shows the form and picks a tab; the first call
 * also scans the installed list, starts Steam and tells the site, while later calls only retry
 * Steam. The tabs share ask, tell and popup for dialogs and menus, and the refresh menu leads to
 * the Installed rescan or the Workshop refresh, depending on the active tab.
 */
#include "workshop/tabs/ManagerForm.h"

#include "shared/KLang.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerOnlineTab.h"
#include "workshop/tabs/ManagerParts.h"
#include "workshop/tabs/ManagerWorkshopTab.h"
#include "kit/widgets/TabControl.h"
#include "shared/uCfg.h"

#include <cstdint>
#include <utility>

namespace Lumivo {

namespace {

// The window's client area in dips: four columns of cards and the tool bar above them.
constexpr int kFormWidth = 1080;
constexpr int kFormHeight = 720;
// Delay between a refresh request and the Installed rescan it starts.
constexpr std::int64_t kRefreshDelayMs = 200;

} // namespace

// ---- ManagerForm: building, showing and closing

ManagerForm::ManagerForm(kit::Form& form, ManagerSite& site, ManagerItemKind kind, kit::FormServices& services,
                         kit::TimerService& timers, ManagerTabsHost& host, kit::Dialogs& dialogs)
    : form(form), site(site), kind(std::move(kind)), host(host), dialogs(dialogs), dispatcher(services.dispatcher),
      timers(timers), animations(timers, services.clock), tmrefresh(timers) {
    // The timer is armed before buildControls, but its callback reaches installed() only when it
    // fires, by which time m_installed exists.
    ManagerParts::oneShot(tmrefresh, kRefreshDelayMs, [this] { installed().InitLocalList(); });
    buildControls();
    // Needs every tab built, since it calls into each of them.
    RefreshLang();
    workshop().LoadSteamWorkshopDic();
    online().prepareOnline();
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent& e) { closeQuery(e); };
}

ManagerForm::~ManagerForm() = default;

// The program's frame around the tab control, a tab each, the refresh menu of the lists.
void ManagerForm::buildControls() {
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    kit::Control& frame = site.buildFrame(*this);
    // The tab objects exist before the tab control so each build can receive its page.
    m_installed = std::make_unique<ManagerInstalledTab>(*this);
    m_workshop = std::make_unique<ManagerWorkshopTab>(*this);
    m_online = std::make_unique<ManagerOnlineTab>(*this);
    auto& tabControl = frame.addPlaced<kit::TabControl>({.name = "tabs", .align = kit::Align::Client});
    m_tabs = &tabControl;
    kit::TabItem& installedPage = tabControl.addTab("Installed");
    kit::TabItem& workshopPage = tabControl.addTab("WorkShop");
    kit::TabItem& onlinePage = tabControl.addTab("Online");
    // Shown once Steam runs.
    workshopPage.setTabVisible(false);
    m_installed->build(installedPage);
    m_workshop->build(workshopPage);
    m_online->build(onlinePage);
    site.tabsBuilt();
    tabControl.setActiveTab(installedPage);
    // The WorkShop cards on screen ask for their pictures once their page shows.
    tabControl.onChange = [this](kit::Control&) {
        // Called on every tab change; the Online tab gets its own notice only when it becomes the
        // active page.
        m_workshop->scheduleWsThumbnailCheck();
        if (m_tabs->activeTab() == &m_online->page())
            m_online->onlineTabSelected();
    };
    const auto item = [this](ManagerMenuId id) {
        return kit::MenuItem::command(id, {}, [this, id] { runRefreshMenuItem(id); });
    };
    // Both items run runRefreshMenuItem; popupRefreshMenu decides which of them shows.
    pmrefresh = kit::Menu({item(kMiRefresh2), item(kMiRefreshWs)});
}

void ManagerForm::RefreshLang() {
    using KLang::lang;
    form.setCaption(lang("Select Wallpaper"));
    pmrefresh.setCaption(kMiRefresh2, lang("Refresh"));
    pmrefresh.setCaption(kMiRefreshWs, lang("Refresh"));
    m_installed->RefreshLang();
    site.refreshFrameLang();
    m_workshop->RefreshLang();
    m_online->RefreshLang();
}

// The WorkShop tab shows only while Steam runs: asked for before, it is chosen once Steam does.
// Each showing tries to start Steam while it does not run.
void ManagerForm::Open(ManagerTab tab) {
    // exchange sets wasShown and returns its old value, so first is true on the first call only.
    const bool first = !std::exchange(wasShown, true);
    form.show();
    const bool chosen = m_tabs->setActiveTab(tab == ManagerTab::WorkShop ? m_workshop->page()
                                             : tab == ManagerTab::Online ? m_online->page()
                                                                         : m_installed->page());
    // The WorkShop tab is marked wanted only when it was asked for and setActiveTab did not choose
    // it; any other Open clears that mark.
    m_workshop->setWanted(tab == ManagerTab::WorkShop && !chosen);
    if (!first) {
        if (!host.IsSteamInited())
            m_workshop->InitSteam();
        return;
    }
    // The first showing scans at once, without waiting for the refresh timer.
    m_installed->startIniting();
    m_installed->InitLocalList();
    m_workshop->InitSteam();
    site.firstShown();
}

void ManagerForm::closeQuery(kit::CloseQueryEvent& e) {
    // Only kinds whose look asks while downloading, and only with downloads still running, can
    // veto; Cancel keeps the window open.
    if (kind.look.closingAsksWhileDownloading && m_online->runningDownloads() > 0 &&
        !ask(KLang::lang("Tasks downloading, confirm exit?"))) {
        e.canClose = false;
        return;
    }
    // site.closed is posted through the dispatcher under the form's token instead of being called
    // here, so it runs after this handler returns.
    dispatcher.post(form.token(), [this] { site.closed(); });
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
    // Only OK counts as yes; Cancel or closing the box gives false.
    return dialogs.message(request) == kit::ModalResult::OK;
}

void ManagerForm::tell(const std::string& message) {
    kit::MessageRequest request;
    request.text = message;
    request.caption = KLang::lang(uCfg::AppTitle);
    request.owner = form.window().handle();
    request.topmost = true;
    // No icon or buttons are set, so the request's defaults apply, and the answer is not read.
    dialogs.message(request);
}

void ManagerForm::popup(kit::Menu& menu, kit::PointF screen) {
    const kit::AliveToken alive = form.token();
    // A result of 0 means no item was chosen.
    const kit::MenuItem::Id chosen = host.ChoosePopupItem(menu, screen);
    if (alive.isAlive() && chosen != 0)
        menu.invoke(chosen);
}

void ManagerForm::popupRefreshMenu(kit::PointF screen) {
    const kit::TabItem* active = m_tabs->activeTab();
    // On the Installed or WorkShop tab exactly one of the two items shows.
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
