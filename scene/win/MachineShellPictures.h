// The shell's own pictures of files and folders: the Windows program sets
// SceneRuntime::shellPictures to MachineShellPictures().
#pragma once

#include "scene/runtime/ShellPictures.h"

#include "kit/gfx/Bitmap.h"

#include <optional>
#include <string_view>

namespace scene::win {

// The path's place in the system's image lists: files of one kind share it; files with icons of
// their own (programs, links, icon files) and drives have their own.
std::optional<int> SystemIconIndex(std::string_view path);
// The icon at that place, from the largest of the system's image lists that has it.
std::optional<kit::Bitmap> SystemListIcon(int index);
// The shell's own picture of the path (its icon as drawn at that size, or its thumbnail); nothing
// where the shell makes none, or only a placeholder (this Wine's image factory answers every item
// with one blank pixel). The caller holds a COM apartment.
std::optional<kit::Bitmap> ShellImage(std::string_view path, int size, ShellPictureKind kind);

// Where the shell's own picture is missing or a placeholder, the icon from the system's lists,
// scaled to size x size.

// One for the whole process; it lives until the process ends. GDI+ must be started.
const ShellPictures& MachineShellPictures();

} // namespace scene::win
