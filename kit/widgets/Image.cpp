#include "kit/widgets/Image.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>

namespace kit {

RectF wrapRect(ImageWrapMode mode, SizeF pictureSize, const RectF& box) {
    if (pictureSize.width <= 0 || pictureSize.height <= 0)
        return {};
    switch (mode) {
    case ImageWrapMode::Original:
        return {box.left, box.top, box.left + pictureSize.width, box.top + pictureSize.height};
    case ImageWrapMode::Stretch:
        return box;
    case ImageWrapMode::Fit:
        break;
    }
    const float scale = std::min(box.width() / pictureSize.width, box.height() / pictureSize.height);
    const float w = pictureSize.width * scale;
    const float h = pictureSize.height * scale;
    const float left = box.left + (box.width() - w) / 2;
    const float top = box.top + (box.height() - h) / 2;
    return {left, top, left + w, top + h};
}

const meta::ClassInfo& Image::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Image::wrapMode, &Image::setWrapMode>("WrapMode"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Image", &Control::staticClass, props};
    return info;
}

Image::Image() {
    setSize({100, 100});
}

void Image::setBitmap(SharedBitmap bitmap) {
    m_bitmap = std::move(bitmap);
    repaint();
}

void Image::setWrapMode(ImageWrapMode mode) {
    if (mode == m_wrapMode)
        return;
    m_wrapMode = mode;
    repaint();
}

void Image::paint(Canvas& canvas) {
    if (!m_bitmap || m_bitmap->isEmpty())
        return;
    const Bitmap& b = *m_bitmap;
    const SizeF size{static_cast<float>(b.width()) / b.bitmapScale(),
                     static_cast<float>(b.height()) / b.bitmapScale()};
    const RectF source{0, 0, static_cast<float>(b.width()), static_cast<float>(b.height())};
    canvas.drawBitmap(b, source, wrapRect(m_wrapMode, size, localRect()), paintOpacity());
}

} // namespace kit
