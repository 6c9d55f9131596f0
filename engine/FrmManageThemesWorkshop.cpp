// The theme manager's WorkShop tab: Steam's start-up and events, the names file the workshop
// helper writes, and the titles it gives the Installed list's downloading entries.
#include "FileIO.h"
#include "FrmManageThemesImpl.h"
#include "WorkshopPages.h"

namespace Lumivo {

// A names file that is missing or unreadable leaves the names as they were.
void TFrmManageThemes::Impl::LoadSteamWorkshopDic() {
    const std::string folder = host.WorkshopCacheFolder(ManagerHost::WorkshopAppId::Wrapper);
    if (folder.empty())
        return;
    const KJson::Document names = KJson::Document::load(FileIO::WithTrailingDelimiter(folder) +
                                                        std::string(WorkshopPages::kNamesFile));
    if (names.loaded() && names.tree().is_array())
        jsWorkshop = names.tree();
}

std::string TFrmManageThemes::Impl::getWorkshopItemNameById(std::string_view id) const {
    return WorkshopPages::ItemName(jsWorkshop, id);
}

std::map<std::string, std::string>
TFrmManageThemes::Impl::downloadingTitles(const std::vector<ThemeItems::SubscribedItem>& items) const {
    std::map<std::string, std::string> titles;
    for (const ThemeItems::SubscribedItem& item : items)
        if (item.state != "installed")
            titles[item.id] = getWorkshopItemNameById(item.id);
    return titles;
}

} // namespace Lumivo
