#include "shared/KScreen.h"

namespace KScreen {

void ApplyScreenSize(int physicalWidth, int logicalWidth, int logicalHeight) {
    screenScale = logicalWidth > 0 ? static_cast<float>(physicalWidth) / static_cast<float>(logicalWidth) : 1;
    // The real size is the logical one too: the rest of the system places windows in the
    // logical pixels the window manager reports.
    ScreenWidth = logicalWidth;
    ScreenHeight = logicalHeight;
    ScreenRealWidth = logicalWidth;
    ScreenRealHeight = logicalHeight;
    ScreenWidthDip = static_cast<int>(pix2dip(static_cast<float>(ScreenWidth)));
    ScreenHeightDip = static_cast<int>(pix2dip(static_cast<float>(ScreenHeight)));
    ScreenRealWidthDip = static_cast<int>(pix2dip(static_cast<float>(ScreenRealWidth)));
    ScreenRealHeightDip = static_cast<int>(pix2dip(static_cast<float>(ScreenRealHeight)));
    screenSizeStr = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight);
    screenRatio = getResolutionRatio(ScreenWidth, ScreenHeight);
    screenRatioF = ScreenHeight != 0 ? static_cast<float>(ScreenWidth) / static_cast<float>(ScreenHeight) : 0;
}

float pix2dip(float value) {
    return value;
}

int getResolutionRatio(int width, int height) {
    if (width == 0 || height == 0)
        return 0;
    return static_cast<int>(static_cast<double>(width) / height * 100);
}

} // namespace KScreen
