// The machine's own probes and system actions for the system-information, drive and shortcut
// sources: the Windows program sets SceneRuntime::system to MachineSystem().
#pragma once

#include "scene/sources/SysProbes.h"

namespace scene::win {

// The same services for the whole process; they live until it ends.
const SysProbes::TSystemServices& MachineSystem();

} // namespace scene::win
