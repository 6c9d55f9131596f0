#include "engine/manager/win/ManagerHostWin.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/KZip.h"
#include "shared/uCfg.h"
#include "shared/win/KMonitor.h"
#include "workshop/win/GalleryUploadWindow.h"

#include <utility>

namespace Lumivo {

ManagerHostWin::ManagerHostWin(Engine engine, kit::FormServices& forms, kit::Dialogs& dialogs)
    : ManagerTabsHostWin({engine.galleryUpload.galleryUrl(), engine.stoppedDownloads}, forms, dialogs),
      m_engine(std::move(engine)) {}

void ManagerHostWin::SetTheme(const std::string& folder, int monitor) {
    m_engine.enqueue([player = &m_engine.player, folder, monitor] { player->SetTheme(folder, monitor, false); });
}

void ManagerHostWin::CloseThemeByMonIndex(int monitor, std::function<void()> closed) {
    m_engine.enqueue([player = &m_engine.player, monitor, closed = std::move(closed)] {
        player->CloseThemeByMonIndex(monitor);
        closed();
    });
}

void ManagerHostWin::LoadAllMonitorsTheme() {
    m_engine.enqueue([player = &m_engine.player] { player->LoadAllMonitorsTheme(); });
}

void ManagerHostWin::CreateWallpaper() {
    m_engine.createWallpaper();
}

void ManagerHostWin::DownloadMoreThemes() {
    m_engine.downloadMoreThemes();
}

int ManagerHostWin::MonitorCount() const {
    return Win::KMonitor::MonitorCount();
}

int ManagerHostWin::PreferredMonitorIndex() const {
    return Win::KMonitor::MonitorIndex;
}

void ManagerHostWin::ExportTheme(const ThemeItems::ActionTarget& target, std::function<void(bool written)> done) {
    RunInBackground([target, packaged = uCfg::PackagedPath, done = std::move(done), &dispatcher = dispatcher()] {
        const bool written = PackTheme(target, packaged).has_value();
        if (written)
            KFiles::OpenFile(packaged, true);
        dispatcher.post([done, written] { done(written); });
    });
}

std::optional<std::string> PackTheme(const ThemeItems::ActionTarget& target, const std::string& packagedPath) {
    const std::string root = KPath::ExtractFilePath(KPath::ExcludeTrailingDelimiter(target.folder));
    const std::string package =
        KZip::CommonPack(target.folder, root, packagedPath, target.name, ".zip", nullptr, "");
    // CommonPack answers the out folder itself when it wrote nothing.
    if (package == packagedPath || !FileIO::FileExists(package))
        return std::nullopt;
    KFiles::CopyOneFile(target.folder + "preview.jpg", FileIO::WithTrailingDelimiter(packagedPath) + target.name + ".jpg");
    return package;
}

} // namespace Lumivo
