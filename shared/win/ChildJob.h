// The helper programs a process starts for itself, tied to its life: each joins one job object
// that ends them all when the process ends in any way, a crash or a kill included (the system
// closes the job's last handle then). Programs the user opens through the shell stay outside it.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"

#include <optional>
#include <string_view>

namespace Win::ChildJob {

// Makes the job, once, at the program's start. False when the system refused it: children then
// start untied, as before.
bool Create();

struct Child {
    Win::UniqueKernelHandle process;
    DWORD id = 0;
};

// Starts the command line in `folder` (blank: this process's current one), with the show command
// when one is given (else the program's own choice), inside the job when there is one. The child
// joins before it runs, so whatever it starts in turn joins too. Nothing when it did not start.
std::optional<Child> Start(std::string_view commandLine, std::string_view folder, std::optional<int> showCmd);

// The quoted program and its parameters, started in the program's folder.
std::optional<Child> RunExe(std::string_view program, std::string_view parameters, int showCmd);

} // namespace Win::ChildJob
