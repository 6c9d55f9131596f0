// The asset picker: the designer's library of one kind of effect asset (window caption "Manage
// <Kind>"), the manager tabs of the engine's theme manager listing the "Assets" folders of that
// kind, the Workshop items tagged with it and the web gallery's category of it. Picking an asset
// hands its folder to the designer; with "Auto Close After Selection" the picker then closes. The
// form is portable, on the kit; what it asks of the platform goes through its ManagerTabsHost.
#pragma once

#include "workshop/tabs/ManagerTabsHost.h"

#include "kit/base/Liveness.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class CheckBox;
}

namespace Lumivo {
class ManagerForm;
}

namespace Tessary {

// "Manage " and the kind, its first letter in upper case and the rest in lower case (translated).
std::string AssetPickerCaption(std::string_view assetKind);

class TFrmManageAssets {
public:
    struct Setup {
        std::string curAssetKind;  // "particle", "mouseTrack", ...
        std::string settingsFile;  // designer.ini, where "AutoClose" is kept
        const std::string* assetsPath = nullptr; // not owned: the "Assets" folder, read at each scan
    };
    // Builds the window (class "FMTFrmManageAssets") hidden, its texts translated. Everything
    // passed in outlives the form.
    TFrmManageAssets(kit::FormServices& services, kit::TimerService& timers, Lumivo::ManagerTabsHost& host,
                     kit::Dialogs& dialogs, Setup setup);
    ~TFrmManageAssets();
    TFrmManageAssets(const TFrmManageAssets&) = delete;
    TFrmManageAssets& operator=(const TFrmManageAssets&) = delete;

    kit::Form& form() { return *m_form; }
    const std::string& curAssetKind() const { return m_kind; }

    // Shows the window on the Installed tab and scans the assets again (every showing).
    void Show();
    // The play picture of an asset: its kind and folder to the designer, true when the asset was
    // added (a failed copy adds nothing, and the picker stays open).
    std::function<bool(const std::string& assetKind, const std::string& folder)> onPick;

    // The workshop helper's reports, relayed by the designer's main window.
    void LoadSteamWorkshopDic();
    void UpdatePreviewById(std::string_view id);
    void RefreshLang();

    bool autoClose() const;
    // For tests: the entries of the last scan, in the list's order.
    const std::vector<ThemeItems::TItemInfo>& items() const;

private:
    class Site;

    void pick(const std::string& folder);

    std::string m_kind;
    std::string m_settingsFile;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Site> m_site;
    std::unique_ptr<Lumivo::ManagerForm> m_impl;
    bool m_shownBefore = false;
};

} // namespace Tessary
