// The monitors drawer: one card per monitor (or one for all in the clone and stretch layouts),
// the monitor that apply actions target, and the multi-monitor layout choice.
#include "FrmManageThemesImpl.h"
#include "KSettingIni.h"
#include "ManagerStyles.h"
#include "kStrings.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Drawer.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Text.h"
#include "uCfg.h"
#include "uKdSimpleImage.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Lumivo {

namespace {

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

void TFrmManageThemes::Impl::showMonitorButton() {
    btSelMonitor->setVisible(host.MonitorCount() > 1);
}

void TFrmManageThemes::Impl::openDrawerIfSeveralMonitors() {
    if (host.MonitorCount() > 1)
        mvMonitors->show();
}

void TFrmManageThemes::Impl::UpdatelistMonitor() {
    const int monitors = std::min(host.MonitorCount(), uCfg::kMonitorCount);
    if (monitors <= 1) {
        btSelMonitor->setVisible(false);
        mvMonitors->setOpen(false);
        return;
    }
    lboxMonitors->beginUpdate();
    lboxMonitors->clear();
    const bool perMonitor = uCfg::MultiMonitorMode == kLayoutPerMonitor;
    for (int i = 0; i < (perMonitor ? monitors : 1); ++i)
        addMonitorCard(i, perMonitor);
    lboxMonitors->endUpdate();
    lboxMonitors->setItemIndex(perMonitor ? curMonitorIndex : 0, kit::Notify::No);
    updateMonitorFrames();
}

// A numbered card with a remove button for one wallpaper per monitor; a plain one for the single
// wallpaper of the clone and stretch layouts.
void TFrmManageThemes::Impl::addMonitorCard(int monitor, bool numbered) {
    auto& card = lboxMonitors->addItem(std::make_unique<kit::ListBoxItem>(ManagerStyles::Registry()));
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
    host.LoadThumbnail(theme, [&card, alive = card.token()](kit::Bitmap picture) {
        if (!alive.isAlive() || picture.isEmpty())
            return;
        if (auto* img =
                dynamic_cast<uKdSimpleImage::TKdSimpleImage*>(card.findStyleResource(ManagerStyles::kImg)))
            img->setBitmap(std::move(picture));
    });
}

void TFrmManageThemes::Impl::updateMonitorFrames() {
    for (kit::ListBoxItem* card : lboxMonitors->items())
        SetPartVisible(*card, ManagerStyles::kFrame, card->isSelected());
}

void TFrmManageThemes::Impl::monitorClicked(int index) {
    if (index < 0)
        return;
    curMonitorIndex = index;
    mvMonitors->hide();
}

// The drawer is rebuilt once the theme is closed, and after the click, whose button goes with it.
void TFrmManageThemes::Impl::clearMonitor(int monitor) {
    host.CloseThemeByMonIndex(monitor, [this, alive = form.token()] {
        dispatcher.post(alive, [this] { UpdatelistMonitor(); });
    });
}

// Saved at once, with the default the settings are read with: a choice must survive a crash,
// and the clone layout (1) must not read as the default.
void TFrmManageThemes::Impl::layoutChanged() {
    if (combLayout->itemIndex() < 0)
        return;
    if (isIniting) {
        // Not taken while the list is being built: the combo shows what is in force.
        combLayout->setItemIndex(uCfg::MultiMonitorMode, kit::Notify::No);
        return;
    }
    uCfg::MultiMonitorMode = combLayout->itemIndex();
    KSettingIni::setsetting("Root", "MultiMonitorMode", uCfg::MultiMonitorMode, 0, true);
    UpdatelistMonitor();
    host.LoadAllMonitorsTheme();
}

} // namespace Lumivo
