// What the file and shortcut list boxes ask of the system's shell and file system, behind one small
// interface: the Windows program gives the real one (scene/win/FileShellWin.h), tests a scripted
// one. Drives come from the runtime's probes and opening from its actions (SysProbes.h).
#pragma once

#include "shared/FileIO.h"

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Control;
struct FormServices;
} // namespace kit

namespace scene {
struct SceneRuntime;
} // namespace scene

namespace uFrmDragIcon {
class TFrmDragIcon;
} // namespace uFrmDragIcon

namespace FileShell {

// Main thread only. Paths are Windows path texts; windows are HWND values (0: none).
class TFileShell {
public:
    virtual ~TFileShell() = default;

    // --- Files
    // The folder's entries (hidden ones included) in the order the file system lists them;
    // nothing when the path is no folder.
    virtual std::optional<std::vector<FileIO::DirEntry>> ListFolder(std::string_view folder) = 0;
    virtual bool IsFolder(std::string_view path) = 0;
    // A file or a folder.
    virtual bool Exists(std::string_view path) = 0;
    // Gives the file or folder `from` the path `to` (another folder, maybe on another volume).
    // Never replaces: false when something already has that path or the move failed.
    virtual bool MoveWithoutReplacing(std::string_view from, std::string_view to) = 0;

    // --- Shell
    // The shell's context menu of the path for the window, run until it closes; false when the
    // shell could not build it or run the command chosen.
    virtual bool ShowContextMenu(std::uintptr_t window, std::string_view path) = 0;
    // Changes in the folder (not below it) are announced to the window by the folder-change
    // message (KFiles::kDirChangeMessage). Watches of one folder count: it is watched until each
    // Watch that answered true is undone by an Unwatch.
    virtual bool Watch(std::uintptr_t window, std::string_view folder) = 0;
    virtual void Unwatch(std::string_view folder) = 0;
    // The shell's picture of a file, folder or drive at size x size pixels: its icon, or with
    // iconOnly false its thumbnail where it has one. Nothing when the shell has none.
    virtual std::optional<kit::Bitmap> ShellPicture(std::string_view path, int size, bool iconOnly) = 0;
    // A picture file decoded; nothing when it is missing or no picture.
    virtual std::optional<kit::Bitmap> PictureFile(std::string_view path) = 0;

    // --- Windows and the drag picture
    // Where the window is on the screen (pixels); nothing for no window.
    virtual std::optional<kit::Rect> WindowRect(std::uintptr_t window) = 0;
    // The control as it is drawn, at scale pixels per dip, text included.
    virtual kit::Bitmap Screenshot(kit::Control& control, float scale) = 0;
    // The one drag picture window of the program, made on the first call with these services and
    // kept as long as the shell: it stays in front of every window and lets clicks through.
    virtual uFrmDragIcon::TFrmDragIcon& DragIcon(kit::FormServices& services) = 0;
};

// The runtime's shell, nullptr where the program gives none (the lists then show nothing and
// move nothing).
TFileShell* FileShellOf(const scene::SceneRuntime& runtime);

// --- Moves that never replace anything

// How far the numbering of a taken name goes before a move gives up.
inline constexpr int kMaxNameNumber = 9999;

// The name of the n-th entry of that name in one folder: the name itself for n below 2, else
// "name (n).ext" ("a.txt" gives "a (2).txt"). A folder's name is numbered whole ("a.b (2)"), and
// so is a file's whose only dot starts it (".profile (2)").
std::string NumberedName(std::string_view name, bool isFolder, int n);

// Moves the file or folder into the folder under a name nothing has there: its own, else the
// first free NumberedName from 2 on; what is already there is never replaced. Returns the path it
// now has; nothing when it was left where it is: a drive or share root, a relative path or
// folder, an entry already directly in that folder, a folder moved into itself or below itself,
// no free name up to kMaxNameNumber, or a failed move.
std::optional<std::string> MoveInto(TFileShell& shell, std::string_view path, std::string_view folder);

} // namespace FileShell
