/*
 * An asset picker for one asset kind, built on the shared manager tabs. The Site adapts those tabs
 * to the designer: it gives them the form's root as their frame, hides the monitor and new
 * buttons, and adds an auto-close check box whose state is kept in the settings file. Applying an
 * item goes through Site::ApplyItem to pick, which hands the kind and folder to onPick and closes
 * the window when onPick accepts and auto-close is checked. The constructor builds the form and
 * the site before the ManagerForm, which takes both.
 */
#include "designer/FrmManageAssets.h"

#include "shared/KLang.h"
#include "shared/KSettingIni.h"
#include "shared/kStrings.h"
#include "workshop/AssetItems.h"
#include "workshop/ManagerStyles.h"
#include "workshop/tabs/ManagerForm.h"
#include "workshop/tabs/ManagerInstalledTab.h"
#include "workshop/tabs/ManagerWorkshopTab.h"

#include "kit/widgets/CheckBox.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"

#include <utility>

namespace Tessary {

namespace {

using Lumivo::ManagerForm;
using ThemeItems::TItemInfo;

// The auto-close flag is kept under this section and key; when it has never been written, it reads
// as "1", that is checked.
constexpr std::string_view kSettingsSection = "ManageAsset";
constexpr std::string_view kAutoCloseKey = "AutoClose";
constexpr float kAssetCardSize = 200;
constexpr float kStatusBarHeight = 28;

// The translated title; an item still downloading has only its Workshop title.
std::string CardText(const TItemInfo& item) {
    return item.nameLang.empty() ? item.name : item.nameLang;
}

// Lists only items of this kind that match the search, on fixed square cards, and switches off the
// tabs' theme-only behaviour.
Lumivo::ManagerListLook AssetLook(const std::string& kind) {
    Lumivo::ManagerListLook look;
    look.cardStyle = ManagerStyles::kAssetCardStyle;
    look.cardSize = {kAssetCardSize, kAssetCardSize};
    look.cardText = CardText;
    look.listed = [kind](const TItemInfo& item, std::string_view search) {
        return AssetItems::IsOfKind(item, kind) && AssetItems::MatchesSearch(item, search);
    };
    look.countText = [](int listed) {
        return kStrings::FormatS(KLang::lang("%s entries"), {std::to_string(listed)});
    };
    look.themeActions = false;
    look.openFolderCaption = "Browse Local Files";
    look.removeQuestion = "Remove \"%s\"?";
    look.playHidesOnApplied = false;
    look.preselects = false;
    look.closingAsksWhileDownloading = false;
    return look;
}

// Scanning is bound to this kind, and items are looked up under the assets path pointer exactly as
// it was passed in.
Lumivo::ManagerItemKind AssetKind(const std::string& kind, const std::string* assetsPath) {
    Lumivo::ManagerItemKind made;
    made.curAssetKind = kind;
    made.TID = AssetItems::GalleryTID(kind);
    made.AssetItemFileName = "item.json";
    made.itemsPath = assetsPath;
    made.scan = [kind](const ThemeItems::ScanInputs& inputs) { return AssetItems::ScanAssets(inputs, kind); };
    made.look = AssetLook(kind);
    return made;
}

} // namespace

std::string AssetPickerCaption(std::string_view assetKind) {
    return KLang::lang("Manage") + " " + kStrings::UpperFirstWord(assetKind, true);
}

// ---- the designer around the tabs: the status bar with "Auto Close After Selection"

class TFrmManageAssets::Site final : public Lumivo::ManagerSite {
public:
    explicit Site(TFrmManageAssets& self) : m_self(self) {}

    kit::CheckBox& chbAutoclose() { return *m_autoClose; }

    // Remembers the tabs and hands back the form's root, so the tabs are placed directly on the
    // form.
    kit::Control& buildFrame(ManagerForm& tabs) override {
        m_tabs = &tabs;
        return tabs.form.root();
    }
    // No monitors and nothing to create here; the status bar belongs to the Installed tab.
    void tabsBuilt() override {
        Lumivo::ManagerInstalledTab& installed = m_tabs->installed();
        installed.btSelMonitor().setVisible(false);
        installed.btNew().setVisible(false);
        auto& sbar = installed.page().addPlaced<kit::Layout>(
            {.name = "sbar", .align = kit::Align::Bottom, .size = {0, kStatusBarHeight}});
        m_autoClose = &sbar.addPlaced<kit::CheckBox>(
            {.name = "chbAutoclose", .align = kit::Align::Left, .size = {240, 0}, .margins = {8, 4, 0, 4}});
        m_autoClose->setText("Auto Close After Selection");
        m_autoClose->setChecked(readAutoClose(), kit::Notify::No);
        // Changes made while the Installed tab is initialising are not written to the settings
        // file.
        m_autoClose->onChange = [this](kit::CheckBox& box) {
            if (!m_tabs->installed().isIniting())
                KSettingIni::WriteIniString(m_self.m_settingsFile, kSettingsSection, kAutoCloseKey,
                                            box.isChecked() ? "1" : "0");
        };
    }
    void refreshFrameLang() override { m_tabs->form.setCaption(AssetPickerCaption(m_self.m_kind)); }
    void firstShown() override {}
    void closed() override {}
    void chooseMonitor() override {}
    void ApplyItem(const std::string& folder) override { m_self.pick(folder); }

private:
    bool readAutoClose() const {
        return kStrings::kstrtobool(
            KSettingIni::ReadIniString(m_self.m_settingsFile, kSettingsSection, kAutoCloseKey, "1"), true);
    }

    TFrmManageAssets& m_self;
    ManagerForm* m_tabs = nullptr;        // not owned
    kit::CheckBox* m_autoClose = nullptr; // not owned, in the form's tree
};

// ---- TFrmManageAssets

TFrmManageAssets::TFrmManageAssets(kit::FormServices& services, kit::TimerService& timers,
                                   Lumivo::ManagerTabsHost& host, kit::Dialogs& dialogs, Setup setup)
    : m_kind(std::move(setup.curAssetKind)), m_settingsFile(std::move(setup.settingsFile)),
      m_form(std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmManageAssets"))),
      m_site(std::make_unique<Site>(*this)),
      m_impl(std::make_unique<ManagerForm>(*m_form, *m_site, AssetKind(m_kind, setup.assetsPath), services, timers,
                                           host, dialogs)) {}

// The form is destroyed first, before the remaining members go.
TFrmManageAssets::~TFrmManageAssets() {
    m_form.reset();
}

// The first showing scans as the tabs do; every later one scans again, since assets may have
// been added to the folder meanwhile.
void TFrmManageAssets::Show() {
    m_impl->Open(Lumivo::ManagerTab::Installed);
    if (std::exchange(m_shownBefore, true))
        m_impl->installed().InitLocalList();
}

// Without onPick nothing happens. The window closes only when onPick accepts the folder and
// auto-close is checked.
void TFrmManageAssets::pick(const std::string& folder) {
    if (onPick && onPick(m_kind, folder) && autoClose())
        m_form->close();
}

void TFrmManageAssets::LoadSteamWorkshopDic() {
    m_impl->workshop().LoadSteamWorkshopDic();
}

void TFrmManageAssets::UpdatePreviewById(std::string_view id) {
    m_impl->workshop().UpdatePreviewById(id);
}

void TFrmManageAssets::RefreshLang() {
    m_impl->RefreshLang();
}

bool TFrmManageAssets::autoClose() const {
    return m_site->chbAutoclose().isChecked();
}

const std::vector<ThemeItems::TItemInfo>& TFrmManageAssets::items() const {
    return m_impl->installed().items();
}

} // namespace Tessary
