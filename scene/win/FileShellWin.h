// The file and shortcut list boxes' shell on Windows: the file system, the shell's menus,
// pictures and folder-change notification, screen places and the drag picture window. The scene
// host sets SceneRuntime::fileShell to one, and hands the folder-change message its container's
// window receives to the scene (RouteFolderChange).
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/elements/FileShell.h"

#include "kit/gfx/ImageCodec.h"
#include "kit/win32/GdiText.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace scene {
class SceneContainer;
} // namespace scene

namespace scene::win {

// Main thread, with COM (OLE) and GDI+ started, for its whole life; made after the program's kit
// services and freed before them (its drag picture window is one of their forms).
class WindowsFileShell final : public FileShell::TFileShell {
public:
    // text: the program's, for the text of screenshots; codec: for picture files. Both outlive it.
    WindowsFileShell(const kit::win32::GdiText& text, const kit::ImageCodec& codec);
    ~WindowsFileShell() override;
    WindowsFileShell(const WindowsFileShell&) = delete;
    WindowsFileShell& operator=(const WindowsFileShell&) = delete;

    std::optional<std::vector<FileIO::DirEntry>> ListFolder(std::string_view folder) override;
    bool IsFolder(std::string_view path) override;
    bool Exists(std::string_view path) override;
    bool MoveWithoutReplacing(std::string_view from, std::string_view to) override;
    bool ShowContextMenu(std::uintptr_t window, std::string_view path) override;
    bool Watch(std::uintptr_t window, std::string_view folder) override;
    void Unwatch(std::string_view folder) override;
    std::optional<kit::Bitmap> ShellPicture(std::string_view path, int size, bool iconOnly) override;
    std::optional<kit::Bitmap> PictureFile(std::string_view path) override;
    std::optional<kit::Rect> WindowRect(std::uintptr_t window) override;
    kit::Bitmap Screenshot(kit::Control& control, float scale) override;
    uFrmDragIcon::TFrmDragIcon& DragIcon(kit::FormServices& services) override;

private:
    // Past this many icons kept, the kept ones are let go.
    static constexpr std::size_t kMaxKeptIcons = 256;

    const kit::win32::GdiText& m_text; // not owned
    const kit::ImageCodec& m_codec;     // not owned
    std::map<std::string, int> m_watches; // folder key -> how many watch it
    std::map<std::pair<int, int>, kit::Bitmap> m_icons; // (system list index, size) -> its icon
    std::unique_ptr<uFrmDragIcon::TFrmDragIcon> m_dragIcon;
};

// For the window procedure of the container's window: the folder-change message (WM_USER + 1)
// goes to the scene's file lists. True when the message was that one.
bool RouteFolderChange(SceneContainer& container, UINT message);

} // namespace scene::win
