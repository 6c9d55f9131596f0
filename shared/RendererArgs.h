// The parameters the engine and the designer start the renderers with (the engine one process
// per monitor, the designer one for its project, and the web renderer for a page's still), and
// the windows the renderers name in their hellos.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RendererArgs {

struct EngineStart {
    std::uintptr_t engineWindow = 0;
    std::string_view dataFolder;  // the engine's user-data folder (AppDataPath), with its trailing delimiter
    std::string_view themeFolder; // with its trailing delimiter
    int monitor = 0;
    bool debug = false;
    std::uintptr_t hostWindow = 0;
    int width = 0;
    int height = 0;
};

// The exact text the renderer parses, blanks included.
std::string ForEngine(const EngineStart& start);

struct DesignerStart {
    std::uintptr_t hostWindow = 0; // the designer's renderer host, which receives "CoreHandle"
    // The designer's user-data folder (AppDataPath, not its Data folder below it), with its
    // trailing delimiter: the renderer reads the same argument as the engine gives it.
    std::string_view dataFolder;
    std::string_view projectFolder; // with its trailing delimiter
};

// The exact text: host, quoted data folder, quoted project folder, then "  1   0  0" (the fixed
// arguments and the debug flag, which the designer never sets).
std::string ForDesigner(const DesignerStart& start);

struct WebPreviewStart {
    std::uintptr_t previewWindow = 0; // receives "BgCoreHandle"
    std::string_view pageFile;
    std::string_view projectFolder; // with its trailing delimiter
    int width = 0;                  // of the panel the page is shown in, in the form's units
    int height = 0;
};

// Single blanks throughout: window, 0, 0, 1, quoted page file, quoted project folder, width, height.
std::string ForWebPreview(const WebPreviewStart& start);

// The window of the renderer's "CoreHandle:<number>:<window>", given the parameter after the
// word; nothing unless the part after the second ":" is a non-zero decimal number.
std::optional<std::uintptr_t> AnnouncedWindow(std::string_view coreHandleParam);

// The window of the web renderer's "BgCoreHandle:<window>", given the parameter after the word;
// nothing unless it is a non-zero decimal number.
std::optional<std::uintptr_t> AnnouncedWebWindow(std::string_view bgCoreHandleParam);

} // namespace RendererArgs
