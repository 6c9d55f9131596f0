#include "kit/win32/GdiText.h"

#include "kit/win32/GdiSelection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit::win32 {

namespace {

// GDI makes fonts in whole pixels; beyond this the glyphs would need a picture of tens of
// megabytes, so larger text is measured at this height and scaled, and not drawn.
constexpr int kMaxPixelHeight = 1024;
// Runs wider than this are cut: no window shows more of one line.
constexpr int kMaxRunWidth = 8192;
// A larger glyph picture is dropped after its run rather than kept for the next.
constexpr long long kKeptSurfacePixels = 1 << 20;

int pixelHeightOf(float size) {
    if (!(size > 0))
        return 0;
    return static_cast<int>(
        std::clamp(std::lround(std::min(size, 1e6f)), 1L, static_cast<long>(kMaxPixelHeight)));
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// One code point per byte that is not a continuation byte, as the layout counts them; a
// malformed sequence counts as U+FFFD.
template <typename Visit> void forEachCodePoint(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i])))
        ++i;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        int taken = 0;
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
            ++taken;
        }
        const bool valid = taken == extra && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        visit(valid ? cp : U'\uFFFD');
    }
}

} // namespace

GdiText::GdiText() = default;
GdiText::~GdiText() = default;

FontMetrics GdiText::fontMetrics(const Font& font) const {
    const int height = pixelHeightOf(font.size);
    GdiFont* f = height ? m_fonts.font(font, height) : nullptr;
    if (!f)
        return {};
    const float scale = font.size / static_cast<float>(height);
    return {static_cast<float>(f->ascent) * scale, static_cast<float>(f->lineHeight) * scale};
}

// Sums cached advances: GDI lays a run out without kerning, so the sums are what
// GetTextExtentPoint32W answers for the whole run.
void GdiText::extents(const Font& font, std::string_view text, std::vector<float>& out) const {
    out.clear();
    const int height = pixelHeightOf(font.size);
    GdiFont* f = height ? m_fonts.font(font, height) : nullptr;
    const float scale = f ? font.size / static_cast<float>(height) : 0;
    long long pen = 0;
    forEachCodePoint(text, [&](char32_t cp) {
        pen += f ? m_fonts.advance(*f, cp) : 0;
        out.push_back(static_cast<float>(pen) * scale);
    });
}

bool GdiText::ensureSurface(int width, int height) const {
    if (m_surface && m_surface->width() >= width && m_surface->height() >= height)
        return true;
    const int w = std::max(width, m_surface ? m_surface->width() : 0);
    const int h = std::max(height, m_surface ? m_surface->height() : 0);
    m_surface = std::make_unique<Win::DibSurface>(w, h);
    if (!m_surface->valid()) {
        m_surface.reset();
        return false;
    }
    SetBkMode(m_surface->dc(), TRANSPARENT);
    SetTextColor(m_surface->dc(), RGB(255, 255, 255));
    SetTextAlign(m_surface->dc(), TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    return true;
}

// The run in UTF-16 with each unit's advance in device pixels: the layout's advances scaled, so
// that at any scale the glyphs stand where the layout measured them (GDI's fonts come in whole
// pixel heights only). The second unit of a surrogate pair advances by nothing.
GdiText::PlacedRun GdiText::placeRun(const Font& font, float pixelsPerDip, std::string_view text) const {
    PlacedRun run;
    extents(font, text, m_advances);
    std::size_t i = 0;
    forEachCodePoint(text, [&](char32_t cp) {
        const int end = static_cast<int>(std::lround(std::min(m_advances[i++] * pixelsPerDip, 1e7f)));
        run.units.push_back(static_cast<wchar_t>(cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10)));
        run.advances.push_back(end - run.width);
        if (cp >= 0x10000) {
            run.units.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            run.advances.push_back(0);
        }
        run.width = end;
    });
    return run;
}

// White on black in a margin wide enough for italic overhangs and negative side bearings; the
// mask is then cut to the inked pixels.
bool GdiText::renderRun(const Font& font, float pixelSize, std::string_view text, GlyphMask& out) const {
    if (!(pixelSize > 0) || pixelSize > kMaxPixelHeight || !(font.size > 0) || text.empty())
        return false;
    const PlacedRun run = placeRun(font, pixelSize / font.size, text);
    const int height = pixelHeightOf(pixelSize);
    const GdiFont* f = m_fonts.font(font, height);
    if (!f)
        return false;
    const int margin = height / 2 + 2;
    const RECT area{0, 0, std::min(run.width, kMaxRunWidth) + 2 * margin, f->lineHeight + 2 * margin};
    if (!ensureSurface(area.right, area.bottom))
        return false;
    GdiFlush();
    for (int y = 0; y < area.bottom; ++y)
        std::memset(&m_surface->pixel(0, y), 0, static_cast<std::size_t>(area.right) * 4);
    const POINT pen{margin, margin + f->ascent};
    {
        const GdiSelection selected(m_surface->dc(), f->handle.get());
        ExtTextOutW(m_surface->dc(), pen.x, pen.y, ETO_CLIPPED, &area, run.units.data(),
                    static_cast<UINT>(run.units.size()), run.advances.data());
    }
    GdiFlush();
    const bool inked = cutMask(area, pen, out);
    if (static_cast<long long>(m_surface->width()) * m_surface->height() > kKeptSurfacePixels)
        m_surface.reset();
    return inked;
}

// The drawn text is white: any channel is the coverage.
bool GdiText::cutMask(const RECT& area, POINT pen, GlyphMask& out) const {
    const Win::DibSurface& surface = *m_surface;
    const auto coverageAt = [&](int x, int y) {
        const std::uint32_t p = surface.pixel(x, y);
        return static_cast<std::uint8_t>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
    };
    RECT ink{area.right, area.bottom, 0, 0};
    for (int y = 0; y < area.bottom; ++y) {
        for (int x = 0; x < area.right; ++x) {
            if (coverageAt(x, y)) {
                ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x + 1);
                ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    if (ink.left >= ink.right)
        return false;
    out.width = ink.right - ink.left;
    out.height = ink.bottom - ink.top;
    out.left = ink.left - pen.x;
    out.top = ink.top - pen.y;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = coverageAt(ink.left + x, ink.top + y);
    return true;
}

} // namespace kit::win32
