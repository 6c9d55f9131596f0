/*
 * Rectangle arithmetic for the designer's embedded players, with no state. The host and the video
 * still share one fit-and-centre helper that keeps aspect through KUtils, and ToPhysical scales a
 * finished rectangle.
 */
#include "designer/HostGeometry.h"

#include "shared/KUtils.h"

#include <cmath>

namespace HostGeometry {

namespace {

constexpr int kPictureSide = 256;
constexpr int kLabelGap = 5;
constexpr int kLabelHeight = 19;

// A width × height rectangle at the origin is resized to area by KUtils, then moved to area's
// centre.
kit::Rect FittedAndCentred(int width, int height, const kit::Rect& area) {
    kit::Rect r{0, 0, width, height};
    KUtils::FitRectByMaxRatio(r, area);
    return KUtils::RectCenter(r, area);
}

} // namespace

kit::Rect HostBounds(const kit::Rect& designArea, int screenWidth, int screenHeight) {
    // A collapsed design area (a panel dragged over it) hides the host rather than leaving it
    // at the screen's size over the other panels.
    if (designArea.width() <= 0 || designArea.height() <= 0)
        return {designArea.left, designArea.top, designArea.left, designArea.top};
    return FittedAndCentred(screenWidth, screenHeight, designArea);
}

LoadingLayout ArrangeLoading(int clientWidth, int clientHeight) {
    LoadingLayout layout;
    kit::Rect picture{0, 0, kPictureSide, kPictureSide};
    layout.picture = KUtils::RectCenter(picture, {0, 0, clientWidth, clientHeight});
    // With a 600 × 400 client the picture is 172..428 by 72..328, so the label runs from 333 to
    // 352.
    const int labelTop = layout.picture.bottom + kLabelGap;
    layout.label = {layout.picture.left, labelTop, layout.picture.right, labelTop + kLabelHeight};
    return layout;
}

kit::Rect ToPhysical(const kit::Rect& r, double scale) {
    const auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int left = scaled(r.left);
    const int top = scaled(r.top);
    // Right and bottom add the scaled size instead of scaling the edges: at scale 1.5, left 1 and
    // width 3 give 2 and 5, so right is 7.
    return {left, top, left + scaled(r.width()), top + scaled(r.height())};
}

kit::Rect VideoStillArea(const kit::Rect& playerArea, int videoWidth, int videoHeight) {
    if (videoWidth <= 0 || videoHeight <= 0)
        return playerArea;
    return FittedAndCentred(videoWidth, videoHeight, playerArea);
}

std::string StillPictureFile(std::string_view backgroundFile) {
    return std::string(backgroundFile) + ".jpg";
}

} // namespace HostGeometry
