#include "engine/manager/FrmManageThemes.h"

#include "engine/manager/ManagerMonitorsDrawer.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerParts.h"
#include "workshop/tabs/ManagerWorkshopTab.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"

#include <cstdint>

namespace Lumivo {

namespace {

constexpr std::int64_t kDrawerDelayMs = 100;

// The engine's manager lists themes: "theme.json" folders below the themes folder, the Workshop
// items tagged as live wallpapers, the gallery's category of themes.
ManagerItemKind themeKind() {
    ManagerItemKind kind;
    kind.curAssetKind = "LiveWallpaper";
    kind.TID = "11";
    kind.AssetItemFileName = "theme.json";
    kind.itemsPath = &uCfg::ThemesPath;
    kind.scan = ThemeItems::ScanThemes;
    return kind;
}

} // namespace

// ---- the engine around the tabs: the monitors drawer, playing on a monitor

class TFrmManageThemes::Site final : public ManagerSite {
public:
    Site(TFrmManageThemes& self, ManagerHost& host, kit::TimerService& timers)
        : m_self(self), m_host(host), tmshow(timers) {
        ManagerParts::oneShot(tmshow, kDrawerDelayMs, [this] { m_monitors->openIfSeveralMonitors(); });
    }

    ManagerMonitorsDrawer& monitors() { return *m_monitors; }

    // The drawer takes the form's whole client area; the tabs go into its content.
    kit::Control& buildFrame(ManagerForm& tabs) override {
        m_monitors = std::make_unique<ManagerMonitorsDrawer>(tabs, m_host);
        return m_monitors->content();
    }
    void tabsBuilt() override {
        m_monitors->build();
        m_monitors->showMonitorButton();
    }
    void refreshFrameLang() override { m_monitors->RefreshLang(); }
    void firstShown() override {
        m_monitors->showMonitorButton();
        tmshow.start();
        if (m_self.onShown)
            m_self.onShown(m_self);
    }
    void closed() override {
        if (m_self.onClosed)
            m_self.onClosed(m_self);
    }
    void chooseMonitor() override { m_monitors->show(); }
    // Plays the theme on the monitor the drawer chose.
    void ApplyItem(const std::string& folder) override { m_host.SetTheme(folder, m_monitors->curMonitorIndex); }

private:
    TFrmManageThemes& m_self;
    ManagerHost& m_host;
    kit::Timer tmshow;
    std::unique_ptr<ManagerMonitorsDrawer> m_monitors;
};

// ---- TFrmManageThemes

TFrmManageThemes::TFrmManageThemes(kit::FormServices& services, kit::TimerService& timers, ManagerHost& host,
                                   kit::Dialogs& dialogs)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmManageThemes"))),
      m_site(std::make_unique<Site>(*this, host, timers)),
      m_impl(std::make_unique<ManagerForm>(*m_form, *m_site, themeKind(), services, timers, host, dialogs)) {}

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
    m_site->monitors().UpdatelistMonitor();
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
    return m_site->monitors().curMonitorIndex;
}

} // namespace Lumivo
