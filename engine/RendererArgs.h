// The parameters the engine starts the renderer with, one process per monitor.
#pragma once

#include <cstdint>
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

} // namespace RendererArgs
