// An image control: a bitmap drawn in the control's rectangle by a wrap mode.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/ui/Control.h"

#include <array>
#include <span>
#include <string_view>

namespace kit {

// Original: at its own size (dips) at the top left. Fit: scaled proportionally to the largest
// size inside the rectangle, centred. Stretch: scaled to fill the rectangle.
enum class ImageWrapMode { Original, Fit, Stretch };
inline constexpr std::array<std::string_view, 3> kImageWrapModeNames{"Original", "Fit", "Stretch"};
constexpr std::span<const std::string_view> enumNames(ImageWrapMode) {
    return kImageWrapModeNames;
}

// Where a picture of pictureSize (dips) lands in box for a wrap mode; empty for an empty picture.
RectF wrapRect(ImageWrapMode mode, SizeF pictureSize, const RectF& box);

class Image : public Control {
public:
    Image();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const SharedBitmap& bitmap() const { return m_bitmap; }
    void setBitmap(SharedBitmap bitmap);
    ImageWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(ImageWrapMode mode);

protected:
    void paint(Canvas& canvas) override;

private:
    SharedBitmap m_bitmap;
    ImageWrapMode m_wrapMode = ImageWrapMode::Fit;
};

} // namespace kit
