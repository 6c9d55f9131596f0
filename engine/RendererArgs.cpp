#include "RendererArgs.h"

namespace RendererArgs {

std::string ForEngine(const EngineStart& start) {
    // The doubled blanks are part of what the renderer expects.
    std::string text;
    text.append(std::to_string(start.engineWindow)).append(" ");
    text.append("\"").append(start.dataFolder).append("\" ");
    text.append("\"").append(start.themeFolder).append("\" ");
    text.append(" 0 ").append(" ");
    text.append(std::to_string(start.monitor)).append(" ");
    text.append(start.debug ? "1" : "0").append(" ");
    text.append(" -screen-fullscreen 0  -parentHWND ").append(std::to_string(start.hostWindow));
    text.append(" -screen-width ").append(std::to_string(start.width));
    text.append(" -screen-height ").append(std::to_string(start.height)).append(" ");
    return text;
}

} // namespace RendererArgs
