/*
 * Serves the file and shortcut list boxes on Windows. File queries go through FileIO, and moves
 * never replace an existing name. Watches are counted per folder key, so lists sharing a folder
 * share one registration. Shell pictures come from the machine's shell, with icons kept per system
 * list index and size. The drag picture window is made on first request and kept, and
 * RouteFolderChange turns the container window's folder-change message into a FolderChanged call.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/win/FileShellWin.h"
#include "scene/win/MachineShellPictures.h"

#include "scene/elements/uFrmDragIcon.h"
#include "scene/host/SceneContainer.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/PictureFile.h"
#include "shared/win/KGraphicBmp.h"
#include "shared/win/KShell.h"

#include "base/win/WideText.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/GdiBitmaps.h"
#include "kit/win32/GdiplusBitmaps.h"

// The image list interface needs the common controls' declarations first.
// clang-format off
#include <commctrl.h>
// clang-format on
#include <shellapi.h>

#include <algorithm>

namespace scene::win {

namespace {

HWND AsWindow(std::uintptr_t window) {
    return reinterpret_cast<HWND>(window);
}

// A double-NUL-terminated list of one path, as the shell's file operations take it.
std::wstring ShellPathList(std::string_view path) {
    // The second NUL is the terminator that c_str adds after the one pushed here.
    std::wstring list = Win::toWide(KPath::ExcludeTrailingDelimiter(path));
    list.push_back(L'\0');
    return list;
}

// A folder moved to another volume, which MoveFileEx cannot do: by the shell, which asks nothing,
// shows nothing and, should the name be taken meanwhile, renames rather than replaces.
bool ShellMoveFolder(std::string_view from, std::string_view to) {
    const std::wstring source = ShellPathList(from);
    const std::wstring target = ShellPathList(to);
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_MOVE;
    operation.pFrom = source.c_str();
    operation.pTo = target.c_str();
    // FOF_MULTIDESTFILES makes pTo the folder's new full path, not a folder to move it into.
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT |
                       FOF_RENAMEONCOLLISION | FOF_MULTIDESTFILES;
    // Success also needs something at the target, so a call that returned 0 but left nothing there
    // counts as failure.
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted && FileIO::PathExists(to);
}

} // namespace

WindowsFileShell::WindowsFileShell(const kit::win32::GdiText& text, const kit::ImageCodec& codec)
    : m_text(text), m_codec(codec) {}

WindowsFileShell::~WindowsFileShell() {
    // Every folder still in the map is unregistered, whatever its count.
    for (const auto& [folder, count] : m_watches)
        KFiles::KUnRegisterSHNotify(folder);
}

// nullopt lets the caller tell a missing folder from an empty one.
std::optional<std::vector<FileIO::DirEntry>> WindowsFileShell::ListFolder(std::string_view folder) {
    if (!FileIO::DirectoryExists(folder))
        return std::nullopt;
    return FileIO::ListDirectory(folder, "*");
}

bool WindowsFileShell::IsFolder(std::string_view path) {
    return FileIO::DirectoryExists(path);
}

bool WindowsFileShell::Exists(std::string_view path) {
    return FileIO::PathExists(path);
}

bool WindowsFileShell::MoveWithoutReplacing(std::string_view from, std::string_view to) {
    // Checking first leaves a taken name untouched. MOVEFILE_COPY_ALLOWED lets a file cross
    // volumes by copy and delete.
    if (FileIO::PathExists(to))
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken.
    if (MoveFileExW(Win::toWide(from).c_str(), Win::toWide(to).c_str(), MOVEFILE_COPY_ALLOWED))
        return true;
    // Only a folder whose target is still free falls back to the shell's move.
    return FileIO::DirectoryExists(from) && !FileIO::PathExists(to) && ShellMoveFolder(from, to);
}

bool WindowsFileShell::ShowContextMenu(std::uintptr_t window, std::string_view path) {
    return Win::KShell::KPopupShellContextMenu(AsWindow(window), path);
}

bool WindowsFileShell::Watch(std::uintptr_t window, std::string_view folder) {
    const std::string key = KFiles::DirMonitorKey(folder);
    if (key.empty())
        return false;
    // operator[] makes a new key with count 0, and only that first watch registers. On failure the
    // entry is removed, so the next Watch tries again.
    int& count = m_watches[key];
    if (count == 0 && !KFiles::KRegisterDirMonitor(window, folder, false)) {
        m_watches.erase(key);
        return false;
    }
    ++count;
    return true;
}

void WindowsFileShell::Unwatch(std::string_view folder) {
    const auto found = m_watches.find(KFiles::DirMonitorKey(folder));
    // The registration ends only when the last watcher leaves, and an unknown folder is ignored.
    if (found == m_watches.end() || --found->second > 0)
        return;
    KFiles::KUnRegisterSHNotify(found->first);
    m_watches.erase(found);
}

// Icons are kept by their place in the system's lists, so a folder of one kind of file asks the
// shell once; thumbnails belong to their file alone.
std::optional<kit::Bitmap> WindowsFileShell::ShellPicture(std::string_view path, int size, bool iconOnly) {
    // A path with no index gets key -1 but is never stored, so every request for it asks the shell
    // again.
    const std::optional<int> index = SystemIconIndex(path);
    const std::pair<int, int> key{index.value_or(-1), size};
    if (iconOnly && index)
        if (const auto kept = m_icons.find(key); kept != m_icons.end())
            return kept->second;
    std::optional<kit::Bitmap> picture =
        ShellImage(path, size, iconOnly ? scene::ShellPictureKind::Icon : scene::ShellPictureKind::Thumbnail);
    if (!picture && index)
        picture = SystemListIcon(*index);
    if (!picture)
        return std::nullopt;
    // A picture larger than size shrinks and keeps its shape: 256 x 128 at size 64 becomes 64 x
    // 32. The max(1, ...) keeps a 256 x 2 strip at least one pixel high.
    if (const int longer = std::max(picture->width(), picture->height()); longer > size)
        picture = picture->scaled(std::max(1, picture->width() * size / longer),
                                  std::max(1, picture->height() * size / longer));
    if (iconOnly && index) {
        // When the cache is full, all of it is dropped, not a single entry.
        if (m_icons.size() >= kMaxKeptIcons)
            m_icons.clear();
        m_icons.emplace(key, *picture);
    }
    return picture;
}

std::optional<kit::Bitmap> WindowsFileShell::PictureFile(std::string_view path) {
    return PictureFile::LoadPicture(&m_codec, std::string(path));
}

std::optional<kit::Rect> WindowsFileShell::WindowRect(std::uintptr_t window) {
    RECT r{};
    if (!window || !GetWindowRect(AsWindow(window), &r))
        return std::nullopt;
    return kit::Rect{r.left, r.top, r.right, r.bottom};
}

kit::Bitmap WindowsFileShell::Screenshot(kit::Control& control, float scale) {
    return control.renderToBitmap(scale, m_text, &m_text);
}

uFrmDragIcon::TFrmDragIcon& WindowsFileShell::DragIcon(kit::FormServices& services) {
    // The first services given make the window. Later calls return that window and ignore the
    // services they pass.
    if (!m_dragIcon) {
        m_dragIcon = std::make_unique<uFrmDragIcon::TFrmDragIcon>(services);
        kit::win32::FormWindow& window = kit::win32::FormWindow::of(*m_dragIcon);
        window.setClickThrough(true);
        window.setTopmost(true);
    }
    return *m_dragIcon;
}

// Any other message gives false, so the window procedure handles it itself.
bool RouteFolderChange(SceneContainer& container, UINT message) {
    if (message != KFiles::kDirChangeMessage)
        return false;
    container.FolderChanged();
    return true;
}

} // namespace scene::win
