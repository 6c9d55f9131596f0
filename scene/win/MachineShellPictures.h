// The shell's own pictures of files and folders: the Windows program sets
// SceneRuntime::shellPictures to MachineShellPictures().
#pragma once

#include "scene/runtime/ShellPictures.h"

namespace scene::win {

// One for the whole process; it lives until the process ends. GDI+ must be started.
const ShellPictures& MachineShellPictures();

} // namespace scene::win
