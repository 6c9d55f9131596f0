// The background previews' window on Windows: borderless over the work area, owned by the
// designer's main window and modal to it, a 52-pixel top panel with "Done", "Play/Pause" (video
// only) and "Cancel", and the panel below, where the web renderer or the video is shown and from
// which the still is captured.
#pragma once

#include <cstdint>
#include <string>

namespace kit {
class ImageCodec;
class Dispatcher;
} // namespace kit

namespace DesignerWin {

struct PreviewPlace {
    std::uintptr_t owner = 0;      // the designer's main window (HWND)
    std::string programFolder;     // where the web renderer is, with its trailing delimiter
    std::string projectFolder;     // with its trailing delimiter
};

// Each runs until "Done" (the still stored beside the file) or "Cancel"; true when a still was
// stored.
bool RunWebPreview(const PreviewPlace& place, const std::string& pageFile, kit::Dispatcher& dispatcher,
                   const kit::ImageCodec& codec);
bool RunVideoPreview(const PreviewPlace& place, const std::string& videoFile, const kit::ImageCodec& codec);

} // namespace DesignerWin
