// Where the designer puts the embedded players: the renderer host over the design area, the
// renderer and the loading picture inside the host, and the screen areas the preview windows
// capture as a background's still picture.
#pragma once

#include "kit/base/Geometry.h"

#include <string>
#include <string_view>

namespace HostGeometry {

// The host's bounds, in the main window's client pixels: a rectangle of the screen's size fitted
// into designArea keeping its aspect ratio, centred in it.
kit::Rect HostBounds(const kit::Rect& designArea, int screenWidth, int screenHeight);

// The host's children, in its client pixels: the renderer fills the client area; the 256 x 256
// loading picture is centred, with its 19-pixel label 5 pixels below it, as wide as the picture.
struct HostLayout {
    kit::Rect renderer;
    kit::Rect picture;
    kit::Rect label;
};
HostLayout ArrangeHost(int clientWidth, int clientHeight);

// r in the program's own units to physical pixels: position and size each multiplied by scale and
// rounded, for other processes' windows and for the screen capture.
kit::Rect ToPhysical(const kit::Rect& r, double scale);

// The area of a video still inside the player's area (same units): the player stretches the
// video to fit, keeping its aspect, so the video's size is fitted up or down and centred. A video
// whose size is unknown (0) takes the whole area.
kit::Rect VideoStillArea(const kit::Rect& playerArea, int videoWidth, int videoHeight);

// The still picture of a background file (a video, or a web page snapshot): the file's name
// with ".jpg" appended, where the background panel looks for it.
std::string StillPictureFile(std::string_view backgroundFile);

} // namespace HostGeometry
