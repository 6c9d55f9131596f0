#include "kit/widgets/ComboPaint.h"

#include "kit/widgets/ComboPalette.h"

namespace kit::combopaint {

namespace {

constexpr float kArrowHalfWidth = 4;
constexpr float kArrowHeight = 4;

} // namespace

void field(Canvas& canvas, const RectF& r, AlphaColor fill, AlphaColor frame, float opacity) {
    canvas.fillRect(RoundRect(r), solid(fill), opacity);
    Stroke s;
    s.brush = solid(frame);
    canvas.drawRect(RoundRect({r.left + 0.5f, r.top + 0.5f, r.right - 0.5f, r.bottom - 0.5f}), s, opacity);
}

void arrow(Canvas& canvas, const RectF& r, float opacity) {
    const PointF c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Path p;
    p.moveTo({c.x - kArrowHalfWidth, c.y - kArrowHeight / 2});
    p.lineTo({c.x + kArrowHalfWidth, c.y - kArrowHeight / 2});
    p.lineTo({c.x, c.y + kArrowHeight / 2});
    p.close();
    canvas.fillPath(p, solid(palette::kArrow), opacity);
}

void text(Canvas& canvas, const RectF& r, std::string_view text, AlphaColor color, float opacity) {
    TextSettings settings;
    settings.fontColor = color;
    settings.trimming = TextTrimming::Character;
    settings.prefix = TextPrefix::None;
    canvas.fillText({r.left + kTextInset, r.top, r.right - kTextInset, r.bottom}, text, settings, opacity);
}

} // namespace kit::combopaint
