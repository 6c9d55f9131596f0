#include "shared/PictureDrawing.h"

#include "kit/base/Rounding.h"

#include <algorithm>
#include <cmath>

namespace PictureDrawing {

namespace {

using kit::intersection;
using kit::RectF;

float rounded(float value) {
    return static_cast<float>(kit::roundHalfEven(value));
}

// False also for NaN sizes.
bool hasArea(const RectF& r) {
    return r.width() > 0 && r.height() > 0;
}

RectF moved(const RectF& r, float dx, float dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A tiled piece smaller than a pixel holds no whole pixel, and tiling it would take almost
// without end: such pieces are left out like empty ones.
constexpr float kMinTile = 1;

// The ratio r is divided by so that it fits bounds: the larger of the two axis ratios makes it
// fit inside, the smaller makes it cover.
float fitTo(RectF& r, const RectF& bounds, bool inside) {
    if (!hasArea(bounds))
        return 1;
    const float byHeight = r.height() / bounds.height();
    const float byWidth = r.width() / bounds.width();
    const float ratio = inside ? std::max(byHeight, byWidth) : std::min(byHeight, byWidth);
    if (!(ratio > 0))
        return 1;
    r = {0, 0, r.width() / ratio, r.height() / ratio};
    return ratio;
}

class Planner {
public:
    Planner(const PictureSettings& settings, PictureSize picture, const RectF& destination)
        : m_s(settings), m_w(static_cast<float>(picture.width)), m_h(static_cast<float>(picture.height)),
          m_scale(picture.scale > 0 ? picture.scale : 1), m_d(destination) {}

    PicturePlan plan() {
        if (m_w <= 0 || m_h <= 0)
            return {};
        if (m_s.margins != kit::Insets{}) {
            planNineSlice();
            m_plan.nineSlice = true;
            return std::move(m_plan);
        }
        planWrapMode();
        if (!m_plan.draws.empty()) {
            const PictureDraw& last = m_plan.draws.back();
            m_plan.fitScale = last.target.width() / last.source.width();
        }
        return std::move(m_plan);
    }

private:
    RectF whole() const { return {0, 0, m_w, m_h}; }
    RectF aligned(const RectF& r) const { return RectAlign(r, m_d, m_s.hAlign, m_s.vAlign, m_s.alignOrigin); }

    void add(const RectF& source, const RectF& target, bool highSpeed) {
        if (hasArea(source) && hasArea(target))
            m_plan.draws.push_back({source, target, highSpeed});
    }

    void planWrapMode() {
        switch (m_s.wrapMode) {
        case TkdImageWrapMode::Original: return planOriginal();
        case TkdImageWrapMode::Fit: return planFit();
        case TkdImageWrapMode::FitMax: {
            RectF t = whole();
            MaxFitRect(t, m_d);
            return add(whole(), aligned(t), m_s.highSpeed);
        }
        case TkdImageWrapMode::Stretch: return add(whole(), m_d, m_s.highSpeed);
        case TkdImageWrapMode::Tile: return planTiles();
        case TkdImageWrapMode::Center: {
            const float w = m_w / m_scale;
            const float h = m_h / m_scale;
            const float left = m_d.left + (m_d.width() - w) / 2;
            const float top = m_d.top + (m_d.height() - h) / 2;
            return add(whole(), {left, top, left + w, top + h}, m_s.highSpeed);
        }
        case TkdImageWrapMode::StretchFit: {
            RectF t = whole();
            StretchFitRect(t, m_d);
            return add(whole(), aligned(t), m_s.highSpeed);
        }
        }
    }

    // The picture at its pixel size, aligned; only what lies inside the destination is drawn,
    // from the part of the bitmap that lands there.
    void planOriginal() {
        const RectF placed = aligned(whole());
        const RectF visible = intersection(placed, m_d);
        add(moved(visible, -placed.left, -placed.top), visible, m_s.highSpeed);
    }

    // Shrunk to fit (never enlarged), aligned, then snapped to whole units.
    void planFit() {
        float w = m_w / m_scale;
        float h = m_h / m_scale;
        if (hasArea(m_d)) {
            const float ratio = std::max(w / m_d.width(), h / m_d.height());
            if (ratio >= 1) {
                w /= ratio;
                h /= ratio;
            }
        }
        const RectF t = aligned({0, 0, w, h});
        add(whole(), {rounded(t.left), rounded(t.top), rounded(t.right), rounded(t.bottom)},
            m_s.highSpeed);
    }

    // Tiles at pixel size from the local origin; those cut by the destination draw their part.
    void planTiles() {
        const double nx = std::trunc(m_d.width() / m_w);
        const double ny = std::trunc(m_d.height() / m_h);
        for (double i = 0; i <= nx + 1; ++i)
            for (double j = 0; j <= ny + 1; ++j) {
                const auto left = static_cast<float>(i * m_w);
                const auto top = static_cast<float>(j * m_h);
                const RectF visible = intersection({left, top, left + m_w, top + m_h}, m_d);
                add(moved(visible, -left, -top), visible, true);
            }
    }

    void planNineSlice() {
        const kit::Insets& m = m_s.margins;
        const RectF& d = m_d;
        const float w = m_w;
        const float h = m_h;
        add({w - m.right, h - m.bottom, w, h}, {d.right - m.right, d.bottom - m.bottom, d.right, d.bottom}, true);
        add({0, 0, m.left, m.top}, {d.left, d.top, d.left + m.left, d.top + m.top}, true);
        add({w - m.right, 0, w, m.top}, {d.right - m.right, d.top, d.right, d.top + m.top}, true);
        add({0, h - m.bottom, m.left, h}, {d.left, d.bottom - m.bottom, d.left + m.left, d.bottom}, true);
        const bool tileEdges = m_s.marginWrapMode == TkdImageWrapMode::Tile;
        const float innerLeft = d.left + m.left;
        const float innerRight = d.right - m.right;
        const float innerTop = d.top + m.top;
        const float innerBottom = d.bottom - m.bottom;
        rowEdge({m.left, 0, w - m.right, m.top}, {innerLeft, d.top, innerRight, innerTop}, tileEdges);
        columnEdge({0, m.top, m.left, h - m.bottom}, {d.left, innerTop, innerLeft, innerBottom}, tileEdges);
        columnEdge({w - m.right, m.top, w, h - m.bottom}, {innerRight, innerTop, d.right, innerBottom}, tileEdges);
        rowEdge({m.left, h - m.bottom, w - m.right, h}, {innerLeft, innerBottom, innerRight, d.bottom}, tileEdges);
        centre({m.left, m.top, w - m.right, h - m.bottom}, {innerLeft, innerTop, innerRight, innerBottom});
    }

    // Top and bottom edges: the whole piece goes into every tile, so the last one is squeezed.
    void rowEdge(const RectF& source, const RectF& area, bool tiled) {
        if (!tiled)
            return add(source, area, true);
        const float tw = source.width();
        if (!(tw >= kMinTile))
            return;
        const double n = std::trunc(area.width() / tw);
        for (double i = 0; i <= n + 1; ++i) {
            const auto left = static_cast<float>(area.left + i * tw);
            add(source, intersection({left, area.top, left + tw, area.bottom}, area), true);
        }
    }

    // Left and right edges: the last tile takes only the part of the piece that fits.
    void columnEdge(const RectF& source, const RectF& area, bool tiled) {
        if (!tiled)
            return add(source, area, true);
        const float th = source.height();
        if (!(th >= kMinTile))
            return;
        const double n = std::trunc(area.height() / th);
        for (double j = 0; j <= n + 1; ++j) {
            const auto top = static_cast<float>(area.top + j * th);
            const RectF t = intersection({area.left, top, area.right, top + th}, area);
            add({source.left, source.top, source.right, source.top + t.height()}, t, true);
        }
    }

    // Tiled only by the picture's own wrap mode; cut tiles take the part of the piece that fits.
    void centre(const RectF& source, const RectF& area) {
        if (m_s.wrapMode != TkdImageWrapMode::Tile)
            return add(source, area, true);
        const float tw = source.width();
        const float th = source.height();
        if (!(tw >= kMinTile && th >= kMinTile))
            return;
        const double nx = std::trunc(area.width() / tw);
        const double ny = std::trunc(area.height() / th);
        for (double i = 0; i <= nx + 1; ++i)
            for (double j = 0; j <= ny + 1; ++j) {
                const auto left = static_cast<float>(area.left + i * tw);
                const auto top = static_cast<float>(area.top + j * th);
                const RectF t = intersection({left, top, left + tw, top + th}, area);
                add({source.left, source.top, source.left + t.width(), source.top + t.height()}, t, true);
            }
    }

    const PictureSettings& m_s;
    float m_w;
    float m_h;
    float m_scale;
    RectF m_d;
    PicturePlan m_plan;
};

} // namespace

float MaxFitRect(kit::RectF& r, const kit::RectF& bounds) {
    return fitTo(r, bounds, true);
}

float StretchFitRect(kit::RectF& r, const kit::RectF& bounds) {
    return fitTo(r, bounds, false);
}

kit::RectF RectAlign(kit::RectF r, const kit::RectF& bounds, TKImageAlign hAlign, TKImageAlign vAlign,
                     kit::PointF origin) {
    const float w = r.width();
    const float h = r.height();
    float dx = 0;
    if (hAlign == TKImageAlign::iaCenter)
        dx = std::trunc((bounds.width() - w) / 2);
    else if (hAlign == TKImageAlign::iaFar)
        dx = bounds.width() - w;
    float dy = 0;
    if (vAlign == TKImageAlign::iaCenter)
        dy = std::trunc((bounds.height() - h) / 2);
    else if (vAlign == TKImageAlign::iaFar)
        dy = (hAlign == TKImageAlign::iaNear ? rounded(bounds.height()) : bounds.height()) - h;
    const float left = origin.x + dx + bounds.left;
    const float top = origin.y + dy + bounds.top;
    return {left, top, left + w, top + h};
}

PicturePlan PlanPicture(const PictureSettings& settings, PictureSize picture, const kit::RectF& destination) {
    return Planner(settings, picture, destination).plan();
}

void DrawPicture(kit::Canvas& canvas, const kit::Bitmap& bitmap, const PicturePlan& plan, float opacity) {
    for (const PictureDraw& draw : plan.draws)
        canvas.drawBitmap(bitmap, draw.source, draw.target, opacity,
                          draw.highSpeed ? kit::Sampling::Nearest : kit::Sampling::Smooth);
}

} // namespace PictureDrawing
