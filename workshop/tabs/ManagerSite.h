// Where two programs show the same manager tabs: what the tabs list (the engine's themes, or one
// kind of the designer's assets) and what the program around them adds (its frame, what showing,
// closing and applying an entry do there).
#pragma once

#include "workshop/ManagerStyles.h"
#include "workshop/ThemeItems.h"
#include "workshop/tabs/ManagerParts.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {
class Control;
} // namespace kit

namespace Lumivo {

class ManagerForm;

// How the tabs show and treat a kind's entries where the designer's asset picker differs from the
// theme manager; the defaults are the theme manager's.
struct ManagerListLook {
    std::string_view cardStyle = ManagerStyles::kThemeCardStyle; // of the Installed list's cards
    kit::SizeF cardSize = {ManagerParts::kCardWidth, ManagerParts::kCardHeight}; // Installed and WorkShop
    // A card's title.
    std::function<std::string(const ThemeItems::TItemInfo&)> cardText = [](const ThemeItems::TItemInfo& item) {
        return item.name;
    };
    // Whether the entry is listed for the search text.
    std::function<bool(const ThemeItems::TItemInfo&, std::string_view search)> listed = ThemeItems::MatchesSearch;
    // The Installed count label for the number listed.
    std::function<std::string(int listed)> countText = ThemeItems::CountText;
    // Themes are selected, edited, exported and submitted from the item menu; assets only
    // deleted and browsed.
    bool themeActions = true;
    const char* openFolderCaption = "Open Folder"; // untranslated
    const char* removeQuestion = "Remove %s?";     // untranslated, the entry's text for %s
    // A theme just applied plays already: its play picture stays hidden. An asset can be picked
    // again.
    bool playHidesOnApplied = true;
    // The theme of the preferences' monitor, else the first entry, is selected after a rebuild.
    bool preselects = true;
    // Closing the window while packages download asks first.
    bool closingAsksWhileDownloading = true;
};

struct ManagerItemKind {
    std::string curAssetKind;      // the tag the WorkShop tab requires
    std::string TID;               // the web gallery's category the Online tab browses
    std::string AssetItemFileName; // the descriptor a downloaded package is stamped in
    // Not owned: the folder the items live in, one of uCfg's, read at each use because the
    // settings set it after start.
    const std::string* itemsPath = nullptr;
    // Scans that folder (off the main thread) for the Installed list.
    std::function<std::vector<ThemeItems::TItemInfo>(const ThemeItems::ScanInputs&)> scan;
    ManagerListLook look;
};

class ManagerSite {
public:
    virtual ~ManagerSite() = default;

    // Builds the program's frame in the form and returns the control the tab control fills.
    virtual kit::Control& buildFrame(ManagerForm& tabs) = 0;
    // The tabs are built: the frame may reach into them now.
    virtual void tabsBuilt() = 0;
    virtual void refreshFrameLang() = 0;
    // The first showing, once the tabs started scanning and querying.
    virtual void firstShown() = 0;
    // Posted once the window has closed.
    virtual void closed() = 0;
    // The Installed tab's monitor button.
    virtual void chooseMonitor() = 0;
    // An entry of the Installed list chosen (double click, Enter, the play picture).
    virtual void ApplyItem(const std::string& folder) = 0;
};

} // namespace Lumivo
