#include "engine/manager/win/ManagerHostWin.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/KZip.h"
#include "shared/uCfg.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"
#include "base/win/UniqueHandle.h"

#include "kit/win32/NativeMenu.h"

#include <utility>

namespace Lumivo {

ManagerHostWin::ManagerHostWin(Engine engine, kit::FormServices& forms, kit::Dialogs& dialogs)
    : m_engine(std::move(engine)), m_dispatcher(forms.dispatcher), m_thumbnails(forms.dispatcher, ""),
      m_worker(std::make_unique<Win::SerialWorker>()), m_forms(forms), m_dialogs(dialogs) {}

ManagerHostWin::~ManagerHostWin() {
    endBackgroundWork();
}

void ManagerHostWin::endBackgroundWork() {
    m_worker.reset();
}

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

kit::MenuItem::Id ManagerHostWin::ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) {
    const Win::UniqueMenu native(kit::win32::buildNativeMenu(menu, kit::win32::MenuShape::Popup));
    if (!native)
        return 0;
    // In the foreground, so that a click elsewhere closes the menu.
    SetForegroundWindow(m_window);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(native.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                         static_cast<int>(screen.x), static_cast<int>(screen.y),
                                                         0, m_window, nullptr));
    PostMessageW(m_window, WM_NULL, 0, 0);
    return chosen;
}

void ManagerHostWin::OpenFolder(const std::string& folder) {
    Win::KSystem::OpenURL(folder, SW_SHOWNORMAL);
}

// The designer takes the folder as one quoted argument, its final "\" kept (it reads "\" literally).
void ManagerHostWin::OpenURL(const std::string& url) {
    Win::KSystem::OpenURL(url, SW_SHOWNORMAL);
}

void ManagerHostWin::OpenWithShell(const std::string& file) {
    KFiles::OpenFile(file, true);
}

void ManagerHostWin::EditTheme(const std::string& folder) {
    Win::KSystem::RunExe(KPath::AppPath + "Tessary.exe", "\"edittheme:" + folder + "\"", SW_SHOWNORMAL);
}

void ManagerHostWin::RecycleFolder(const std::string& folder) {
    RunInBackground([folder] { KFiles::myRemoveDir(folder); });
}

void ManagerHostWin::ExportTheme(const ThemeItems::ActionTarget& target, std::function<void(bool written)> done) {
    RunInBackground([target, packaged = uCfg::PackagedPath, done = std::move(done), &dispatcher = m_dispatcher] {
        const bool written = PackTheme(target, packaged).has_value();
        if (written)
            KFiles::OpenFile(packaged, true);
        dispatcher.post([done, written] { done(written); });
    });
}

void ManagerHostWin::RunInBackground(std::function<void()> work) {
    if (m_worker)
        m_worker->post(std::move(work));
}

void ManagerHostWin::LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) {
    m_thumbnails.Load(item, std::move(done));
}

void ManagerHostWin::LoadThumbnailFile(const ThemeItems::ThumbnailFiles& files,
                                       std::function<void(kit::Bitmap)> done) {
    m_thumbnails.Load(std::vector<ThemeItems::ThumbnailFiles>{files}, std::move(done));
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
