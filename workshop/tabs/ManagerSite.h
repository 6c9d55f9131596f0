// Where two programs show the same manager tabs: what the tabs list (the engine's themes, or one
// kind of the designer's assets) and what the program around them adds (its frame, what showing,
// closing and applying an entry do there).
#pragma once

#include "workshop/ThemeItems.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {
class Control;
} // namespace kit

namespace Lumivo {

class ManagerForm;

struct ManagerItemKind {
    std::string curAssetKind;      // the tag the WorkShop tab requires
    std::string TID;               // the web gallery's category the Online tab browses
    std::string AssetItemFileName; // the descriptor a downloaded package is stamped in
    // Not owned: the folder the items live in, one of uCfg's, read at each use because the
    // settings set it after start.
    const std::string* itemsPath = nullptr;
    // Scans that folder (off the main thread) for the Installed list.
    std::function<std::vector<ThemeItems::TItemInfo>(const ThemeItems::ScanInputs&)> scan;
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
