#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/win/FileShellWin.h"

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
#include <commoncontrols.h>
// clang-format on
#include <shellapi.h>

#include <algorithm>

namespace scene::win {

namespace {

// Wine's shell answers with a picture of a single pixel where it has none: anything smaller than
// the smallest icon is no picture.
constexpr int kSmallestIcon = 16;

HWND AsWindow(std::uintptr_t window) {
    return reinterpret_cast<HWND>(window);
}

// A double-NUL-terminated list of one path, as the shell's file operations take it.
std::wstring ShellPathList(std::string_view path) {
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
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT |
                       FOF_RENAMEONCOLLISION | FOF_MULTIDESTFILES;
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted && FileIO::PathExists(to);
}

// The icon the system lists show for the path, from its largest image list: what is left where the
// shell makes no picture of its own (folders and drives under Wine).
// The path's place in the system's image lists: files of one kind share it, files with icons of
// their own (programs, links, icon files) and drives have their own.
std::optional<int> SystemIconIndex(std::string_view path) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(Win::toWide(path).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX))
        return std::nullopt;
    return info.iIcon;
}

std::optional<kit::Bitmap> SystemListIcon(int index) {
    for (const int size : {SHIL_JUMBO, SHIL_EXTRALARGE, SHIL_LARGE}) {
        IImageList* images = nullptr;
        if (FAILED(SHGetImageList(size, __uuidof(IImageList), reinterpret_cast<void**>(&images))) || !images)
            continue;
        HICON icon = nullptr;
        const HRESULT got = images->GetIcon(index, ILD_TRANSPARENT, &icon);
        images->Release();
        const kit::win32::UniqueIcon owned(icon);
        if (SUCCEEDED(got) && icon)
            if (std::optional<kit::Bitmap> picture = kit::win32::BitmapFromIcon(icon))
                return picture;
    }
    return std::nullopt;
}

// The shell's own picture of the path, when it makes one of an icon's size at least.
std::optional<kit::Bitmap> ShellImage(std::string_view path, int size, bool iconOnly) {
    KGraphic::BitmapPtr picture;
    if (!KGraphic::KExtractIconOrThumb(path, picture, size, iconOnly) || !picture)
        return std::nullopt;
    std::optional<kit::Bitmap> made = kit::win32::BitmapFromGdiplus(*picture);
    if (!made || made->width() < kSmallestIcon || made->height() < kSmallestIcon)
        return std::nullopt;
    return made;
}

} // namespace

WindowsFileShell::WindowsFileShell(const kit::win32::GdiText& text, const kit::ImageCodec& codec)
    : m_text(text), m_codec(codec) {}

WindowsFileShell::~WindowsFileShell() {
    for (const auto& [folder, count] : m_watches)
        KFiles::KUnRegisterSHNotify(folder);
}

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
    if (FileIO::PathExists(to))
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken.
    if (MoveFileExW(Win::toWide(from).c_str(), Win::toWide(to).c_str(), MOVEFILE_COPY_ALLOWED))
        return true;
    return FileIO::DirectoryExists(from) && !FileIO::PathExists(to) && ShellMoveFolder(from, to);
}

bool WindowsFileShell::ShowContextMenu(std::uintptr_t window, std::string_view path) {
    return Win::KShell::KPopupShellContextMenu(AsWindow(window), path);
}

bool WindowsFileShell::Watch(std::uintptr_t window, std::string_view folder) {
    const std::string key = KFiles::DirMonitorKey(folder);
    if (key.empty())
        return false;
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
    if (found == m_watches.end() || --found->second > 0)
        return;
    KFiles::KUnRegisterSHNotify(found->first);
    m_watches.erase(found);
}

// Icons are kept by their place in the system's lists, so a folder of one kind of file asks the
// shell once; thumbnails belong to their file alone.
std::optional<kit::Bitmap> WindowsFileShell::ShellPicture(std::string_view path, int size, bool iconOnly) {
    const std::optional<int> index = SystemIconIndex(path);
    const std::pair<int, int> key{index.value_or(-1), size};
    if (iconOnly && index)
        if (const auto kept = m_icons.find(key); kept != m_icons.end())
            return kept->second;
    std::optional<kit::Bitmap> picture = ShellImage(path, size, iconOnly);
    if (!picture && index)
        picture = SystemListIcon(*index);
    if (!picture)
        return std::nullopt;
    if (const int longer = std::max(picture->width(), picture->height()); longer > size)
        picture = picture->scaled(std::max(1, picture->width() * size / longer),
                                  std::max(1, picture->height() * size / longer));
    if (iconOnly && index) {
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
    if (!m_dragIcon) {
        m_dragIcon = std::make_unique<uFrmDragIcon::TFrmDragIcon>(services);
        kit::win32::FormWindow& window = kit::win32::FormWindow::of(*m_dragIcon);
        window.setClickThrough(true);
        window.setTopmost(true);
    }
    return *m_dragIcon;
}

bool RouteFolderChange(SceneContainer& container, UINT message) {
    if (message != KFiles::kDirChangeMessage)
        return false;
    container.FolderChanged();
    return true;
}

} // namespace scene::win
