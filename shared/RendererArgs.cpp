#include "shared/RendererArgs.h"

#include <charconv>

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

std::string ForDesigner(const DesignerStart& start) {
    std::string text;
    text.append(std::to_string(start.hostWindow)).append(" ");
    text.append("\"").append(start.dataFolder).append("\" ");
    text.append("\"").append(start.projectFolder).append("\"");
    text.append(" ").append(" 1 ").append(" ").append(" 0 ").append(" ").append("0");
    return text;
}

std::string ForWebPreview(const WebPreviewStart& start) {
    std::string text = std::to_string(start.previewWindow);
    text.append(" 0 0 1 ");
    text.append("\"").append(start.pageFile).append("\" ");
    text.append("\"").append(start.projectFolder).append("\" ");
    text.append(std::to_string(start.width)).append(" ").append(std::to_string(start.height));
    return text;
}

std::optional<std::uintptr_t> AnnouncedWindow(std::string_view coreHandleParam) {
    const std::size_t colon = coreHandleParam.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return AnnouncedWebWindow(coreHandleParam.substr(colon + 1));
}

std::optional<std::uintptr_t> AnnouncedWebWindow(std::string_view number) {
    std::uintptr_t window = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), window);
    if (error != std::errc{} || end != number.data() + number.size() || window == 0)
        return std::nullopt;
    return window;
}

} // namespace RendererArgs
