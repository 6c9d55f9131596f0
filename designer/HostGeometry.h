// Where the designer puts the embedded players: the renderer host over the design area, the
// loading picture inside the host, and the screen areas the preview windows
// capture as a background's still picture.
#pragma once

#include "kit/base/Geometry.h"

#include <string>
#include <string_view>

namespace HostGeometry {

// The host's bounds, in the main window's client pixels: a rectangle of the screen's size fitted
// into designArea keeping its aspect ratio, centred in it.
kit::Rect HostBounds(const kit::Rect& designArea, int screenWidth, int screenHeight);

// What the host shows while no renderer is in it, in its client area's units: the 256 x 256
// loading picture centred, its 19-high label 5 below it, as wide as the picture.
struct LoadingLayout {
    kit::Rect picture;
    kit::Rect label;
};
LoadingLayout ArrangeLoading(int clientWidth, int clientHeight);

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
