// The parameters the engine starts the renderer with, one process per monitor, and the window
// the renderer names in its hello.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RendererArgs {

struct EngineStart {
    std::uintptr_t engineWindow = 0;
    std::string_view dataFolder;  // the engine's data folder, with its trailing delimiter
    std::string_view themeFolder; // with its trailing delimiter
    int monitor = 0;
    bool debug = false;
    std::uintptr_t hostWindow = 0;
    int width = 0;
    int height = 0;
};

// The exact text the renderer parses, blanks included.
std::string ForEngine(const EngineStart& start);

// The window of the renderer's "CoreHandle:<number>:<window>", given the parameter after the
// word; nothing unless the part after the second ":" is a non-zero decimal number.
std::optional<std::uintptr_t> AnnouncedWindow(std::string_view coreHandleParam);

} // namespace RendererArgs
