// Figures of the primary screen, computed once when a program starts (InitScreen), and the
// conversions between pixels and logical units.
#pragma once

#include <string>

namespace KScreen {

// Physical horizontal resolution over the logical screen width (1 when unknown).
inline float screenScale = 1;
inline int ScreenWidth = 0;
inline int ScreenHeight = 0;
inline int ScreenRealWidth = 0;
inline int ScreenRealHeight = 0;
inline int ScreenWidthDip = 0;
inline int ScreenHeightDip = 0;
inline int ScreenRealWidthDip = 0;
inline int ScreenRealHeightDip = 0;
inline int screenRatio = 0;       // width / height x 100, truncated
inline float screenRatioF = 0;    // width / height (0 when the height is 0)
inline std::string screenSizeStr; // "1920x1080"

// Queries the screen and fills the figures above. Programs call it once at start.
void InitScreen();

// Fills the figures from the physical horizontal resolution and the logical screen size;
// InitScreen's deciding half.
void ApplyScreenSize(int physicalWidth, int logicalWidth, int logicalHeight);

// Pixels to logical units: the toolkit works in pixels, so the value comes back unchanged.
float pix2dip(float value);

// width / height x 100, truncated; 0 when either is 0.
int getResolutionRatio(int width, int height);

} // namespace KScreen
