/*
 * Computes where the loading picture and its caption sit in a client area and how a picture is
 * scaled into its box, as plain arithmetic on rectangles.
 */
#include "host/LoadingLayout.h"

#include "shared/KUtils.h"

#include <algorithm>

namespace Varnet {

LoadingLayout LayoutLoading(int clientWidth, int clientHeight) {
    kit::Rect picture{0, 0, kPictureSize, kPictureSize};
    KUtils::RectCenter(picture, {0, 0, clientWidth, clientHeight});
    // For a 1920x1080 client the picture box is 832,412 to 1088,668, and the label spans 832,688
    // to 1088,737.
    const int labelTop = picture.bottom + kLabelGap;
    return {picture, {picture.left, labelTop, picture.left + kLabelWidth, labelTop + kLabelHeight}};
}

kit::RectF FitPicture(const kit::Rect& box, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    // The smaller ratio makes both sides fit; small pictures grow too: 128x64 in 256x256 scales by
    // 2 to 256x128.
    const float scale = std::min(static_cast<float>(box.width()) / static_cast<float>(pictureWidth),
                                 static_cast<float>(box.height()) / static_cast<float>(pictureHeight));
    const float width = static_cast<float>(pictureWidth) * scale;
    const float height = static_cast<float>(pictureHeight) * scale;
    const float left = static_cast<float>(box.left) + (static_cast<float>(box.width()) - width) / 2;
    const float top = static_cast<float>(box.top) + (static_cast<float>(box.height()) - height) / 2;
    return {left, top, left + width, top + height};
}

} // namespace Varnet
