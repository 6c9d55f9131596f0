// The mask painter's picture work.
#include "designer/MaskPainting.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tessary {

namespace {

constexpr std::uint8_t kCovered = 255;

kit::PremulColor OverlayPixel(std::uint8_t alpha) {
    // Only the alpha byte is set, so as a premultiplied colour this is black at that alpha.
    return static_cast<kit::PremulColor>(alpha) << 24; // black
}

// The whole part of the distance, exact for the integers a brush reaches.
int WholeDistance(int dx, int dy) {
    const int squared = dx * dx + dy * dy;
    // The double root may land one off; the loops settle d on the largest whole number whose
    // square fits.
    int d = static_cast<int>(std::sqrt(static_cast<double>(squared)));
    while (d * d > squared)
        --d;
    while ((d + 1) * (d + 1) <= squared)
        ++d;
    return d;
}

// c × a / 255 to the nearest whole number (no ties: 255 is odd).
std::uint32_t ScaleChannel(std::uint32_t c, std::uint32_t a) {
    // Adding 127 before dividing rounds to nearest: c 255 returns a exactly, c 200 with a 128
    // gives 100.
    return (c * a + 127) / 255;
}

kit::PremulColor ScalePixel(kit::PremulColor p, std::uint32_t a) {
    // Every channel, alpha included, is scaled alike, so the pixel stays premultiplied.
    const std::uint32_t alpha = ScaleChannel(p >> 24, a);
    const std::uint32_t red = ScaleChannel((p >> 16) & 0xFF, a);
    const std::uint32_t green = ScaleChannel((p >> 8) & 0xFF, a);
    const std::uint32_t blue = ScaleChannel(p & 0xFF, a);
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

} // namespace

MaskPainting::MaskPainting(kit::Bitmap background)
    : m_background(std::move(background)), m_overlay(m_background.width(), m_background.height()) {
    const std::size_t count = static_cast<std::size_t>(m_background.width()) * m_background.height();
    m_baseOverlay.assign(count, kOverlayAlpha);
    m_baseMask.assign(count, kCovered);
    // m_mask is empty until Rebuild copies the base into it, so Rebuild must run before any
    // stroke.
    Rebuild();
}

void MaskPainting::setOverlayAlpha(std::size_t i, std::uint8_t alpha) {
    m_overlay.pixels()[i] = OverlayPixel(alpha);
}

kit::Rect MaskPainting::Stroke(const MaskStroke& stroke) {
    if (stroke.mode == BrushMode::Erase) {
        // Every stroke is replayed by Rebuild; only erase points join the undo list.
        m_ptList.push_back(stroke);
    }
    m_strokes.push_back(stroke);
    return Paint(stroke);
}

// Visits the (2r + 1)² square around the point, inside the picture: the erase brush scales both
// alphas by d / r (clear at the centre, no effect from r on), the fill brush covers inside r.
kit::Rect MaskPainting::Paint(const MaskStroke& stroke) {
    const int r = stroke.penSize;
    const kit::Rect area{std::max(stroke.x - r, 0), std::max(stroke.y - r, 0),
                         std::min(stroke.x + r + 1, m_background.width()),
                         std::min(stroke.y + r + 1, m_background.height())};
    // A pen of zero or less, or a point whose square misses the picture, changes nothing and
    // returns an empty rectangle.
    if (r <= 0 || area.width() <= 0 || area.height() <= 0)
        return {};
    const auto overlay = m_overlay.pixels();
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const int d = WholeDistance(x - stroke.x, y - stroke.y);
            if (d >= r)
                continue;
            const std::size_t i = index(x, y);
            if (stroke.mode == BrushMode::Fill) {
                overlay[i] = OverlayPixel(kOverlayAlpha);
                m_mask[i] = kCovered;
            } else {
                // Erasing multiplies: with r 100 a pixel at d 50 goes from mask 255 to 127, and a
                // second such stroke takes it to 63; at the centre both become 0.
                overlay[i] = OverlayPixel(static_cast<std::uint8_t>((overlay[i] >> 24) * d / r));
                m_mask[i] = static_cast<std::uint8_t>(m_mask[i] * d / r);
            }
        }
    }
    return area;
}

void MaskPainting::Rebuild() {
    // Replayed from the base in order, since erases scale what earlier strokes left and fills
    // reset it.
    m_mask = m_baseMask;
    for (std::size_t i = 0; i < m_baseOverlay.size(); ++i)
        setOverlayAlpha(i, m_baseOverlay[i]);
    for (const MaskStroke& stroke : m_strokes)
        Paint(stroke);
}

bool MaskPainting::Undo() {
    if (m_ptList.empty())
        return false;
    // Stroke, Undo, Clear and LoadEarlierResult change both lists together, so a non-empty
    // m_ptList means an erase exists here; next(last).base() is that element as a forward
    // iterator.
    const auto last = std::find_if(m_strokes.rbegin(), m_strokes.rend(),
                                   [](const MaskStroke& s) { return s.mode == BrushMode::Erase; });
    m_strokes.erase(std::next(last).base());
    m_ptUndoList.push_back(m_ptList.back());
    m_ptList.pop_back();
    Rebuild();
    return true;
}

bool MaskPainting::Redo() {
    if (m_ptUndoList.empty())
        return false;
    const MaskStroke stroke = m_ptUndoList.back();
    m_ptUndoList.pop_back();
    // Going through Stroke puts the point back at the end of both lists, after any fills made
    // since it was undone.
    Stroke(stroke);
    return true;
}

void MaskPainting::Clear() {
    std::fill(m_baseOverlay.begin(), m_baseOverlay.end(), kOverlayAlpha);
    std::fill(m_baseMask.begin(), m_baseMask.end(), kCovered);
    m_strokes.clear();
    m_ptList.clear();
    m_ptUndoList.clear();
    Rebuild();
}

void MaskPainting::LoadEarlierResult(const kit::Bitmap& result) {
    for (int y = 0; y < m_background.height(); ++y) {
        for (int x = 0; x < m_background.width(); ++x) {
            const bool inside = x < result.width() && y < result.height();
            const std::uint32_t kept = inside ? result.premulPixel(x, y) >> 24 : 0;
            // An earlier result's alpha 255 leaves h 0, fully kept; alpha 128 gives h 127, overlay
            // alpha 50 and mask 127.
            const std::uint32_t h = kCovered - kept;
            m_baseOverlay[index(x, y)] = static_cast<std::uint8_t>(kOverlayAlpha * h / 255);
            m_baseMask[index(x, y)] = static_cast<std::uint8_t>(h);
        }
    }
    m_strokes.clear();
    m_ptList.clear();
    m_ptUndoList.clear();
    Rebuild();
}

std::optional<MaskCutOut> MaskPainting::Apply() const {
    if (!hasBackground())
        return std::nullopt;
    MaskCutOut cut{kit::Bitmap(m_background.width(), m_background.height())};
    int left = m_background.width();
    int top = m_background.height();
    for (int y = 0; y < m_background.height(); ++y) {
        const auto source = m_background.row(y);
        const auto target = cut.picture.row(y);
        for (int x = 0; x < m_background.width(); ++x) {
            const std::uint32_t a = kCovered - m_mask[index(x, y)];
            if (a == 0)
                continue;
            // left and top are minima taken separately, so they give the top-left of the kept
            // pixels' bounding box rather than of one pixel.
            left = std::min(left, x);
            top = std::min(top, y);
            target[x] = ScalePixel(source[x], a);
        }
    }
    // With nothing kept, left is still the width and the position stays 0, 0.
    if (left < m_background.width()) {
        cut.posX = left;
        cut.posY = top;
    }
    return cut;
}

} // namespace Tessary
