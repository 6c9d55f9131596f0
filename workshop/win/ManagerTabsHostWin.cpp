/*
 * Serves the manager tabs' requests to the shell and the system: pop-up menus, opening folders,
 * URLs and files, starting the designer, recycling folders and loading thumbnails. Recycling and
 * other background work run one at a time on the host's serial worker, which the destructor ends
 * before any other member is destroyed. Thumbnail requests go to the ThumbnailLoader.
 */
#include "workshop/win/ManagerTabsHostWin.h"

#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/win/KSystem.h"
#include "base/win/UniqueHandle.h"

#include "kit/win32/NativeMenu.h"

#include <utility>

namespace Lumivo {

ManagerTabsHostWin::ManagerTabsHostWin(Gallery gallery, kit::FormServices& forms, kit::Dialogs& dialogs)
    : m_gallery(std::move(gallery)), m_dispatcher(forms.dispatcher), m_thumbnails(forms.dispatcher, ""),
      m_worker(std::make_unique<Win::SerialWorker>()), m_forms(forms), m_dialogs(dialogs) {}

ManagerTabsHostWin::~ManagerTabsHostWin() {
    endBackgroundWork();
}

void ManagerTabsHostWin::endBackgroundWork() {
    m_worker.reset();
}

kit::MenuItem::Id ManagerTabsHostWin::ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) {
    const Win::UniqueMenu native(kit::win32::buildNativeMenu(menu, kit::win32::MenuShape::Popup));
    if (!native)
        return 0;
    // In the foreground, so that a click elsewhere closes the menu.
    SetForegroundWindow(m_window);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead
    // of sending WM_COMMAND to the window.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(native.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                         static_cast<int>(screen.x), static_cast<int>(screen.y),
                                                         0, m_window, nullptr));
    // The posted message wakes the window's queue once the menu has ended, so that a later pop-up
    // closes properly on a click elsewhere.
    PostMessageW(m_window, WM_NULL, 0, 0);
    return chosen;
}

void ManagerTabsHostWin::OpenFolder(const std::string& folder) {
    Win::KSystem::OpenURL(folder, SW_SHOWNORMAL);
}

void ManagerTabsHostWin::OpenURL(const std::string& url) {
    Win::KSystem::OpenURL(url, SW_SHOWNORMAL);
}

void ManagerTabsHostWin::OpenWithShell(const std::string& file) {
    KFiles::OpenFile(file, true);
}

// The designer takes the folder as one quoted argument, its final "\" kept (it reads "\" literally).
void ManagerTabsHostWin::EditTheme(const std::string& folder) {
    Win::KSystem::RunExe(KPath::AppPath + "Tessary.exe", "\"edittheme:" + folder + "\"", SW_SHOWNORMAL);
}

void ManagerTabsHostWin::RecycleFolder(const std::string& folder) {
    // The folder is copied into the task, which runs after any work queued before it.
    RunInBackground([folder] { KFiles::myRemoveDir(folder); });
}

void ManagerTabsHostWin::RunInBackground(std::function<void()> work) {
    // Once endBackgroundWork has reset the worker, work is dropped without running.
    if (m_worker)
        m_worker->post(std::move(work));
}

void ManagerTabsHostWin::LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) {
    m_thumbnails.Load(item, std::move(done));
}

void ManagerTabsHostWin::LoadThumbnailFile(const ThemeItems::ThumbnailFiles& files,
                                           std::function<void(kit::Bitmap)> done) {
    // The single set of files becomes a one-candidate list.
    m_thumbnails.Load(std::vector<ThemeItems::ThumbnailFiles>{files}, std::move(done));
}

// One site for browsing, downloads and uploads.
std::string ManagerTabsHostWin::GalleryUrl() const {
    return m_gallery.url;
}

} // namespace Lumivo
