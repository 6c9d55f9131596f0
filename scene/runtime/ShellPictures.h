// The pictures the system's shell shows for files and folders (their icons, or a thumbnail of
// their content), asked for by the elements that show a target's picture. The Windows program
// gives the real ones (scene/win/MachineShellPictures.h); tests give their own.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <optional>
#include <string_view>

namespace scene {

enum class ShellPictureKind { Icon, Thumbnail };

// Main thread only. Outlives the elements that ask it.
class ShellPictures {
public:
    virtual ~ShellPictures() = default;
    // The shell's picture of the file or folder at a full path, size x size pixels (a thumbnail
    // where the shell makes one, else the icon); nothing when the shell has none for it.
    virtual std::optional<kit::Bitmap> Picture(std::string_view path, int size,
                                               ShellPictureKind kind) const = 0;
};

} // namespace scene
