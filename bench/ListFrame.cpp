/*
 * Supplies the shared pieces of the benchmark's list frame: a glyph source that draws each
 * character as a box, five generated pictures, each card's place on a grid of five columns, its
 * label text and the label's text settings.
 */
#include "bench/ListFrame.h"

#include "kit/gfx/FakeTextMetrics.h"

namespace bench {

using namespace kit;

bool BoxGlyphs::renderRun(const Font&, float pixelSize, std::string_view text, GlyphMask& out) const {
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

std::vector<Bitmap> MakePictures() {
    std::vector<Bitmap> pictures;
    for (int seed = 0; seed < 5; ++seed) {
        Bitmap b(256, 192);
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                b.setStraightPixel(x, y,
                                   MakeColor(static_cast<std::uint8_t>(x + seed * 40),
                                             static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ y)));
        pictures.push_back(std::move(b));
    }
    return pictures;
}

PointF CardOrigin(int i) {
    // Card 7 lies in column 2, row 1, so its origin is (16 + 2 * 252, 12 + 141) = (520, 153).
    return {16 + static_cast<float>(i % 5) * 252, 12 + static_cast<float>(i / 5) * 141};
}

std::string CardLabel(int i) {
    return "Item " + std::to_string(i) + " with a longer title";
}

TextSettings LabelSettings() {
    TextSettings label;
    label.font.size = 14;
    label.trimming = TextTrimming::Character;
    return label;
}

} // namespace bench
