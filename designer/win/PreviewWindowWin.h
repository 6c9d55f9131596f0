// The background previews on Windows: their shared frame (a form without border over the work
// area, owned by the designer's main window and modal to it, a 52-high top panel with "Done",
// "Play/Pause" (the video's only) and "Cancel" above the area the player is shown in), the still
// taken from the screen there, and the designer's entry points that run either preview.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/base/Geometry.h"

#include <cstdint>
#include <string>

namespace kit {
class Button;
class Form;
class ImageCodec;
class Panel;
namespace win32 {
class Program;
}
} // namespace kit

namespace DesignerWin {

struct PreviewPlace {
    std::uintptr_t owner = 0;  // the designer's main window (HWND)
    std::string programFolder; // where the web renderer is, with its trailing delimiter
    std::string projectFolder; // with its trailing delimiter
};

inline constexpr float kPreviewTopPanelHeight = 52;

// The top panel's controls, the form's.
struct PreviewTopPanel {
    kit::Panel* plTop = nullptr;
    kit::Button* btDone = nullptr;   // ends the modal run with OK, after its handler
    kit::Button* btPlay = nullptr;   // "Play/Pause": hidden unless asked for
    kit::Button* btCancel = nullptr; // ends the modal run with Cancel; Escape clicks it
};

// Makes form the previews' frame over the work area, owned by owner, with its top panel; the
// rest of the form is the caller's.
PreviewTopPanel BuildPreviewFrame(kit::Form& form, HWND owner, bool withPlayPause);

// scl: the desktop's physical width over the screen width this program sees, for coordinates
// handed to other processes and to the screen capture.
double ScreenScaleOf(HWND window);

// Captures the screen where area (form coordinates) of the form is and stores it at file as a
// JPEG of quality 96. False when the screen could not be read or the file not written.
bool StoreFormStill(kit::Form& form, const kit::RectF& area, double scale, const std::string& file,
                    const kit::ImageCodec& codec);

// Each runs its preview modal to place.owner until "Done" (the still stored beside the file) or
// "Cancel"; true when a still was stored.
bool RunWebPreview(kit::win32::Program& program, const PreviewPlace& place, const std::string& pageFile);
bool RunVideoPreview(kit::win32::Program& program, const PreviewPlace& place, const std::string& videoFile);

} // namespace DesignerWin
