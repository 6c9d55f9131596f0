#include "engine/manager/ManagerMonitorsDrawer.h"

#include "engine/manager/FrmManageThemes.h"
#include "shared/KLang.h"
#include "shared/KSettingIni.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerParts.h"
#include "workshop/ManagerStyles.h"
#include "shared/kStrings.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Drawer.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Text.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Lumivo {

namespace {

using namespace ManagerParts;

constexpr float kDrawerHeight = 280;
constexpr float kMonitorCardWidth = 250;
constexpr float kMonitorCardHeight = 160;
constexpr int kLayoutPerMonitor = 0;

void SetPartText(kit::ListBoxItem& card, std::string_view part, std::string_view text) {
    if (auto* t = dynamic_cast<kit::Text*>(card.findStyleResource(part)))
        t->setText(text);
}

void SetPartVisible(kit::ListBoxItem& card, std::string_view part, bool visible) {
    if (kit::Control* p = card.findStyleResource(part))
        p->setVisible(visible);
}

} // namespace

ManagerMonitorsDrawer::ManagerMonitorsDrawer(ManagerForm& owner, ManagerHost& host) : m_owner(owner), m_host(host) {
    auto& drawer = owner.form.root().addPlaced<kit::Drawer>(
        {.name = "mvMonitors", .align = kit::Align::Client}, owner.animations);
    m_mvMonitors = &drawer;
    drawer.setSide(kit::DrawerSide::Top);
    // Beside, not over: the search edit is a platform window, which no control can cover.
    drawer.setMode(kit::DrawerMode::Beside);
    drawer.setDrawerSize(kDrawerHeight);
    drawer.onStateChange = [this](kit::Drawer&, kit::DrawerState state) {
        if (state == kit::DrawerState::Opening)
            UpdatelistMonitor();
    };
}

kit::Control& ManagerMonitorsDrawer::content() {
    return m_mvMonitors->content();
}

void ManagerMonitorsDrawer::build() {
    kit::Control& panel = m_mvMonitors->panel();
    auto& top = panel.addPlaced<kit::Layout>(
        {.name = "drawerTop", .align = kit::Align::Top, .size = {0, kRowHeight + 6}, .margins = kMargins});
    m_lbSelMonitor = &top.addPlaced<kit::Label>(
        {.name = "lbSelMonitor", .align = kit::Align::Client, .size = {0, kRowHeight}, .margins = kMargins});
    m_btHideMvMonitor =
        &pictureButton(top, "btHideMvMonitor", kit::Align::Right, ManagerStyles::Glyph::kClose, "x");
    m_btHideMvMonitor->onClick = [this](kit::Control&) { m_mvMonitors->hide(); };
    auto& bottom = panel.addPlaced<kit::Layout>({.name = "drawerBottom",
                                                 .align = kit::Align::Bottom,
                                                 .size = {0, kRowHeight + 10},
                                                 .margins = kMargins});
    m_lbLayout = &bottom.addPlaced<kit::Label>(
        {.name = "lbLayout", .align = kit::Align::Left, .size = {80, kRowHeight}, .margins = kMargins});
    m_combLayout = &bottom.addPlaced<kit::ComboBox>(
        {.name = "combLayout", .align = kit::Align::Left, .size = {220, kButtonSize}, .margins = kMargins});
    m_combLayout->onChange = [this](kit::Control&) { layoutChanged(); };
    auto& monitors = panel.addPlaced<kit::ListBox>(
        {.name = "lboxMonitors", .align = kit::Align::Client, .size = {0, 0}, .margins = kMargins});
    m_lboxMonitors = &monitors;
    monitors.setHorizontal(true);
    monitors.setItemWidth(kMonitorCardWidth);
    monitors.setItemHeight(kMonitorCardHeight);
    monitors.setItemStyle(ManagerStyles::kMonitorCardStyle);
    monitors.onChange = [this](kit::ListBox&) { updateMonitorFrames(); };
    monitors.onItemClick = [this](kit::ListBox&, kit::ListBoxItem& item) {
        monitorClicked(item.itemIndex());
    };
}

void ManagerMonitorsDrawer::RefreshLang() {
    using KLang::lang;
    const int layout = m_combLayout->itemIndex();
    m_combLayout->setItems(
        {lang("Wallpaper Per Monitor"), lang("Clone Single Wallpaper"), lang("Stretch Single Wallpaper")});
    m_combLayout->setItemIndex(layout >= 0 ? layout : uCfg::MultiMonitorMode, kit::Notify::No);
    m_lbSelMonitor->setText(lang("Choose Monitor"));
    m_lbLayout->setText(lang("Layout"));
}

void ManagerMonitorsDrawer::show() {
    m_mvMonitors->show();
}

void ManagerMonitorsDrawer::showMonitorButton() {
    m_owner.installed().btSelMonitor().setVisible(m_host.MonitorCount() > 1);
}

void ManagerMonitorsDrawer::openIfSeveralMonitors() {
    if (m_host.MonitorCount() > 1)
        m_mvMonitors->show();
}

void ManagerMonitorsDrawer::UpdatelistMonitor() {
    const int monitors = std::min(m_host.MonitorCount(), uCfg::kMonitorCount);
    if (monitors <= 1) {
        m_owner.installed().btSelMonitor().setVisible(false);
        m_mvMonitors->setOpen(false);
        return;
    }
    m_lboxMonitors->beginUpdate();
    m_lboxMonitors->clear();
    const bool perMonitor = uCfg::MultiMonitorMode == kLayoutPerMonitor;
    for (int i = 0; i < (perMonitor ? monitors : 1); ++i)
        addMonitorCard(i, perMonitor);
    m_lboxMonitors->endUpdate();
    m_lboxMonitors->setItemIndex(perMonitor ? curMonitorIndex : 0, kit::Notify::No);
    updateMonitorFrames();
}

// A numbered card with a remove button for one wallpaper per monitor; a plain one for the single
// wallpaper of the clone and stretch layouts.
void ManagerMonitorsDrawer::addMonitorCard(int monitor, bool numbered) {
    auto& card = m_lboxMonitors->addItem(std::make_unique<kit::ListBoxItem>(ManagerStyles::Registry()));
    SetPartText(card, ManagerStyles::kNumber, numbered ? std::to_string(monitor + 1) : "");
    SetPartVisible(card, ManagerStyles::kCircle, numbered);
    const uCfg::TMonitorThemeData& record = uCfg::MonitorThemeArray[static_cast<std::size_t>(monitor)];
    const std::string path = kStrings::Trim(record.path);
    const auto folder = path.empty() ? std::nullopt : uCfg::ExistingThemeFolder(path);
    kit::Control* clear = card.findStyleResource(ManagerStyles::kClear);
    SetPartVisible(card, ManagerStyles::kRectBg, folder || !numbered);
    if (!folder) {
        if (clear)
            clear->setVisible(false);
        return;
    }
    card.setText(record.title);
    if (clear) {
        clear->setVisible(numbered);
        clear->setTag(monitor);
        clear->onClick = [this](kit::Control& sender) { clearMonitor(static_cast<int>(sender.tag())); };
    }
    ThemeItems::TItemInfo theme;
    theme.name = record.title;
    theme.folderPath = *folder;
    m_host.LoadThumbnail(theme, [&card, alive = card.token()](kit::Bitmap picture) {
        if (!alive.isAlive() || picture.isEmpty())
            return;
        if (auto* img =
                dynamic_cast<uKdSimpleImage::TKdSimpleImage*>(card.findStyleResource(ManagerStyles::kImg)))
            img->setBitmap(std::move(picture));
    });
}

void ManagerMonitorsDrawer::updateMonitorFrames() {
    for (kit::ListBoxItem* card : m_lboxMonitors->items())
        SetPartVisible(*card, ManagerStyles::kFrame, card->isSelected());
}

void ManagerMonitorsDrawer::monitorClicked(int index) {
    if (index < 0)
        return;
    curMonitorIndex = index;
    m_mvMonitors->hide();
}

// The drawer is rebuilt once the theme is closed, and after the click, whose button goes with it.
void ManagerMonitorsDrawer::clearMonitor(int monitor) {
    m_host.CloseThemeByMonIndex(monitor, [this, alive = m_owner.form.token()] {
        m_owner.dispatcher.post(alive, [this] { UpdatelistMonitor(); });
    });
}

// Saved at once, with the default the settings are read with: a choice must survive a crash,
// and the clone layout (1) must not read as the default.
void ManagerMonitorsDrawer::layoutChanged() {
    if (m_combLayout->itemIndex() < 0)
        return;
    if (m_owner.installed().isIniting()) {
        // Not taken while the Installed list is being built: the combo shows what is in force.
        m_combLayout->setItemIndex(uCfg::MultiMonitorMode, kit::Notify::No);
        return;
    }
    uCfg::MultiMonitorMode = m_combLayout->itemIndex();
    KSettingIni::setsetting("Root", "MultiMonitorMode", uCfg::MultiMonitorMode, 0, true);
    UpdatelistMonitor();
    m_host.LoadAllMonitorsTheme();
}

} // namespace Lumivo
