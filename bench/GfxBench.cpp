// Paints one 1280x720 frame of a list (a gradient background, 25 rounded cards with a border, a
// scaled picture and a trimmed label each) with the kit's software canvas, many times, and prints
// the time a frame takes. Glyphs are boxes from a stand-in source: the platform's glyph rendering
// is timed apart from the canvas.
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kit;
using Clock = std::chrono::steady_clock;

class BoxGlyphs final : public GlyphSource {
public:
    bool renderRun(const Font&, float pixelSize, std::string_view text, GlyphMask& out) const override {
        const int advance = static_cast<int>(pixelSize * FakeTextMetrics::kAdvance + 0.5f);
        out.width = advance * static_cast<int>(text.size());
        out.height = static_cast<int>(pixelSize + 0.5f);
        out.left = 0;
        out.top = -out.height;
        out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<std::size_t>(y * out.width + x)] = x % advance < advance - 2 ? 255 : 0;
        return out.width > 0;
    }
};

Bitmap MakePicture(int w, int h, int seed) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setStraightPixel(x, y, MakeColor(static_cast<std::uint8_t>(x + seed * 40), static_cast<std::uint8_t>(y),
                                               static_cast<std::uint8_t>(x ^ y)));
    return b;
}

void PaintFrame(Canvas& canvas, const std::vector<Bitmap>& pictures) {
    Brush background{BrushKind::Gradient, 0, {}, {}, BrushWrapMode::Tile};
    background.gradient.points = {{0xFF203040, 0}, {0xFF102030, 1}};
    canvas.fillRect(RectF{0, 0, 1280, 720}, background, 1);

    const Brush card{BrushKind::Solid, 0xF0FFFFFF, {}, {}, BrushWrapMode::Tile};
    Stroke border;
    border.brush.color = 0xFF8090A0;
    TextSettings label;
    label.font.size = 14;
    label.trimming = TextTrimming::Character;
    for (int i = 0; i < 25; ++i) {
        const float x = 16 + static_cast<float>(i % 5) * 252, y = 12 + static_cast<float>(i / 5) * 141;
        CanvasStateSaver saver(canvas);
        canvas.setMatrix(Matrix::translation(x, y));
        canvas.intersectClipRect({0, 0, 240, 130});
        canvas.fillRect(RoundRect({0.5f, 0.5f, 239.5f, 129.5f}, 8, 8), card, 1);
        canvas.drawRect(RoundRect({0.5f, 0.5f, 239.5f, 129.5f}, 8, 8), border, 1);
        const Bitmap& picture = pictures[static_cast<std::size_t>(i) % pictures.size()];
        canvas.drawBitmap(picture, {0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                          {8, 8, 136, 104}, 1);
        canvas.fillText({144, 8, 232, 104}, "Item " + std::to_string(i) + " with a longer title", label, 1);
    }
}

} // namespace

int main() {
    std::vector<Bitmap> pictures;
    for (int i = 0; i < 5; ++i)
        pictures.push_back(MakePicture(256, 192, i));
    Bitmap frame(1280, 720);
    const FakeTextMetrics metrics;
    const BoxGlyphs glyphs;
    RasterCanvas canvas(frame, metrics, &glyphs);
    PaintFrame(canvas, pictures); // warm the buffers

    constexpr int kFrames = 200;
    double best = 1e9, total = 0;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = Clock::now();
        PaintFrame(canvas, pictures);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("list frame 1280x720 (25 cards, pictures, labels): %.2f ms average, %.2f ms best over %d frames\n",
                total / kFrames, best, kFrames);
}
