// What fills the covered spans: a solid colour, a gradient or a bitmap, composited source-over
// in premultiplied space, through the clip's coverage mask when there is one.
#pragma once

#include "kit/base/Matrix.h"
#include "kit/base/Projection.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Brush.h"
#include "kit/gfx/Canvas.h"
#include "kit/gfx/raster/BitmapSampling.h"
#include "kit/gfx/raster/Rasterizer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit::raster {

// Coverage of a clip that is not an axis-aligned rectangle, over its bounds (device pixels).
struct ClipMask {
    Rect area;
    std::vector<std::uint8_t> alpha; // area.width() * area.height()
    std::uint8_t at(int x, int y) const {
        return alpha[static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.width()) +
                     static_cast<std::size_t>(x - area.left)];
    }
};

// Writes spans into a mask: the coverage of a new clip shape.
class MaskSink final : public SpanSink {
public:
    explicit MaskSink(ClipMask& mask) : m_mask(mask) {}
    void span(int y, int x, int length, std::uint8_t alpha) override;
    void coverageSpan(int y, int x, int length, const std::uint8_t* coverage) override;

private:
    ClipMask& m_mask;
};

class Painter : public SpanSink {
public:
    // mask: not owned, may be null; every span lies inside its area when given.
    Painter(Bitmap& target, const ClipMask* mask) : m_target(target), m_mask(mask) {}
    void span(int y, int x, int length, std::uint8_t alpha) final;
    // Also for glyphs, whose callers keep the run inside the clip bounds.
    void coverageSpan(int y, int x, int length, const std::uint8_t* coverage) final;

protected:
    // Composites length pixels at (x, y): with one coverage for all when coverage is null.
    virtual void paint(PremulColor* dst, int x, int y, int length, std::uint8_t alpha,
                       const std::uint8_t* coverage) = 0;

private:
    Bitmap& m_target;
    const ClipMask* m_mask;
    std::vector<std::uint8_t> m_coverage;
};

class SolidPainter final : public Painter {
public:
    SolidPainter(Bitmap& target, const ClipMask* mask, PremulColor color) : Painter(target, mask), m_color(color) {}

private:
    void paint(PremulColor* dst, int x, int y, int length, std::uint8_t alpha, const std::uint8_t* coverage) override;
    PremulColor m_color;
};

// Gradients and bitmaps: source pixels for a run first, then one compositing loop.
class ShaderPainter : public Painter {
public:
    ShaderPainter(Bitmap& target, const ClipMask* mask, float opacity);

protected:
    virtual void shade(int x, int y, int length, PremulColor* out) = 0;
    // The colour of all of row y, when the shader has one colour a row: such rows are filled.
    virtual std::optional<PremulColor> rowColor(int) const { return std::nullopt; }

private:
    void paint(PremulColor* dst, int x, int y, int length, std::uint8_t alpha, const std::uint8_t* coverage) final;
    std::uint32_t m_opacity; // 0..256
    std::vector<PremulColor> m_source;
};

class GradientPainter final : public ShaderPainter {
public:
    // deviceToLocal maps pixels to the shape's coordinates; bounds is the filled rectangle there.
    GradientPainter(Bitmap& target, const ClipMask* mask, float opacity, const Gradient& gradient,
                    const Matrix& deviceToLocal, const RectF& bounds);

private:
    void shade(int x, int y, int length, PremulColor* out) override;
    std::optional<PremulColor> rowColor(int y) const override;
    PremulColor colorAt(float t) const;

    std::array<PremulColor, 256> m_table{};
    Matrix m_toUnit; // device pixel -> gradient space (t along x for linear, unit circle for radial)
    bool m_radial;
};

class BitmapPainter final : public ShaderPainter {
public:
    // deviceToSource maps pixels to the bitmap's pixels; source is the part that may be read.
    BitmapPainter(Bitmap& target, const ClipMask* mask, float opacity, const Bitmap& bitmap, const Rect& source,
                  const Matrix& deviceToSource, Sampling sampling, BitmapWrap wrap);

private:
    void shade(int x, int y, int length, PremulColor* out) override;

    const Bitmap& m_bitmap;
    Rect m_source;
    Matrix m_toSource;
    Sampling m_sampling;
    BitmapWrap m_wrap;
};

// A bitmap seen through a projective transform: the source position is exact every few pixels
// and linear between, which no eye can tell from exact at these spans.
class ProjectedBitmapPainter final : public ShaderPainter {
public:
    // deviceToSource maps pixel centres to the bitmap's pixels; source is the part that may be read.
    ProjectedBitmapPainter(Bitmap& target, const ClipMask* mask, float opacity, const Bitmap& bitmap,
                           const Rect& source, const Projection& deviceToSource, Sampling sampling);

private:
    void shade(int x, int y, int length, PremulColor* out) override;
    PointF sourceAt(float x, float y) const;

    const Bitmap& m_bitmap;
    Rect m_source;
    Projection m_toSource;
    Sampling m_sampling;
};

// A premultiplied colour at an opacity of 0..1.
PremulColor Fade(PremulColor c, float opacity);

} // namespace kit::raster
