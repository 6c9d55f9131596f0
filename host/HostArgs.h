// The host's command line: the engine's main window handle and the monitor index, both decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Varnet {

struct HostArgs {
    std::uintptr_t hostWindow = 0; // the engine's main window (an HWND)
    int monitorIndex = 0;
};

// `args` are the arguments after the program's own path. Nothing when the handle is missing,
// not a decimal number or not positive; a missing or unreadable monitor index is 0.
std::optional<HostArgs> ParseHostArgs(const std::vector<std::string>& args);

} // namespace Varnet
