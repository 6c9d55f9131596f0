/*
 * Redraws an effect's bitmap onto itself, moved, scaled and faded, through a raster canvas whose
 * text metrics measure nothing.
 */
#include "scene/runtime/EffectDrawing.h"

#include "kit/gfx/RasterCanvas.h"
#include "kit/gfx/TextMetrics.h"

namespace EffectDrawing {

namespace {

// Effects draw pictures only: the canvas they draw with never measures text.
class NoTextMetrics final : public kit::TextMetrics {
public:
    // Empty metrics, since no text is ever laid out on this canvas.
    kit::FontMetrics fontMetrics(const kit::Font&) const override { return {}; }
    void extents(const kit::Font&, std::string_view text, std::vector<float>& out) const override {
        out.clear();
        // One zero width per code point: bytes of the form 10xxxxxx continue a UTF-8 sequence, so
        // a two-byte "é" gets one entry.
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) // one per code point
                out.push_back(0);
    }
};

} // namespace

void redraw(kit::Bitmap& bitmap, const kit::RectF& source, const kit::RectF& target, float opacity,
            kit::Sampling sampling) {
    // The old picture is kept before the clear because the canvas then draws into bitmap itself.
    const kit::Bitmap copy = bitmap;
    bitmap.clearToTransparent();
    // An invisible or empty target leaves the result fully transparent.
    if (opacity <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    // One instance shared by every call.
    static const NoTextMetrics noText;
    kit::RasterCanvas canvas(bitmap, noText);
    canvas.drawBitmap(copy, source, target, opacity, sampling);
}

} // namespace EffectDrawing
