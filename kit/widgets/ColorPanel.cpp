#include "kit/widgets/ColorPanel.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Palette.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>

namespace kit {

namespace {

// Where p lies across r, 0..1 from left to right and top to bottom, held to the edges.
PointF unitIn(const RectF& r, PointF p) {
    const auto unit = [](float v, float from, float length) {
        return length > 0 ? std::clamp((v - from) / length, 0.0f, 1.0f) : 0.0f;
    };
    return {unit(p.x, r.left, r.width()), unit(p.y, r.top, r.height())};
}

Brush gradient(std::vector<GradientPoint> points, PointF stop) {
    Brush b = solidBrush(0);
    b.kind = BrushKind::Gradient;
    b.gradient.points = std::move(points);
    b.gradient.startPosition = {0, 0};
    b.gradient.stopPosition = stop;
    return b;
}

} // namespace

const meta::ClassInfo& ColorPanel::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        colorProp<&ColorPanel::color, &ColorPanel::setColorNotifying>("Color"),
        prop<&ColorPanel::isUseAlpha, &ColorPanel::setUseAlpha>("UseAlpha"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ColorPanel", &Control::staticClass, props};
    return info;
}

ColorPanel::ColorPanel() {
    setSize({150, 150});
}

RectF ColorPanel::quadRect() const {
    const float bottom = m_useAlpha ? height() - kStrip - kGap : height();
    return {0, 0, std::max(0.0f, width() - kStrip - kGap), std::max(0.0f, bottom)};
}

RectF ColorPanel::hueRect() const {
    return {std::max(0.0f, width() - kStrip), 0, width(), quadRect().bottom};
}

RectF ColorPanel::alphaRect() const {
    if (!m_useAlpha)
        return {};
    return {0, std::max(0.0f, height() - kStrip), quadRect().right, height()};
}

// Hue and saturation stay where the colour does not fix them.
void ColorPanel::setColor(AlphaColor color, Notify notify) {
    if (color == this->color())
        return;
    Hsva next = toHsva(color);
    if (next.saturation == 0 || next.value == 0)
        next.hue = m_hsva.hue;
    if (next.value == 0)
        next.saturation = m_hsva.saturation;
    setHsva(next, notify);
}

void ColorPanel::setHsva(const Hsva& hsva, Notify notify) {
    const AlphaColor before = color();
    m_hsva = hsva;
    if (!m_useAlpha)
        m_hsva.alpha = 1;
    repaint();
    if (notify == Notify::Yes && color() != before && onChange)
        onChange(*this);
}

void ColorPanel::setUseAlpha(bool useAlpha) {
    if (useAlpha == m_useAlpha)
        return;
    m_useAlpha = useAlpha;
    setHsva(m_hsva, Notify::Yes);
}

ColorPanel::Area ColorPanel::areaAt(PointF p) const {
    if (contains(quadRect(), p))
        return Area::Quad;
    if (contains(hueRect(), p))
        return Area::Hue;
    if (contains(alphaRect(), p))
        return Area::Alpha;
    return Area::None;
}

void ColorPanel::pick(Area area, PointF p) {
    Hsva next = m_hsva;
    switch (area) {
    case Area::Quad: {
        const PointF u = unitIn(quadRect(), p);
        next.saturation = u.x;
        next.value = 1 - u.y;
        break;
    }
    case Area::Hue:
        next.hue = unitIn(hueRect(), p).y * 360;
        break;
    case Area::Alpha:
        next.alpha = unitIn(alphaRect(), p).x;
        break;
    case Area::None:
        return;
    }
    setHsva(next, Notify::Yes);
}

void ColorPanel::mouseDown(MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        m_dragging = areaAt(e.point);
        const AliveToken alive = token();
        pick(m_dragging, e.point);
        if (!alive.isAlive())
            return;
    }
    Control::mouseDown(e);
}

void ColorPanel::mouseMove(MouseEvent& e) {
    const AliveToken alive = token();
    pick(m_dragging, e.point);
    if (alive.isAlive())
        Control::mouseMove(e);
}

void ColorPanel::mouseUp(MouseEvent& e) {
    if (e.button == MouseButton::Left)
        m_dragging = Area::None;
    Control::mouseUp(e);
}

void ColorPanel::captureLost() {
    m_dragging = Area::None;
    Control::captureLost();
}

void ColorPanel::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    paintQuad(canvas, opacity);
    paintStrips(canvas, opacity);
}

// The pure hue, whitened towards the left and darkened towards the bottom.
void ColorPanel::paintQuad(Canvas& canvas, float opacity) const {
    const RectF quad = quadRect();
    canvas.fillRect(RoundRect(quad), solidBrush(fromHsva({m_hsva.hue, 1, 1, 1})), opacity);
    canvas.fillRect(RoundRect(quad),
                    gradient({{MakeColor(255, 255, 255), 0}, {MakeColor(255, 255, 255, 0), 1}}, {1, 0}),
                    opacity);
    canvas.fillRect(RoundRect(quad), gradient({{MakeColor(0, 0, 0, 0), 0}, {MakeColor(0, 0, 0), 1}}, {0, 1}),
                    opacity);
    const PointF at{quad.left + m_hsva.saturation * quad.width(),
                    quad.top + (1 - m_hsva.value) * quad.height()};
    canvas.drawEllipse({at.x - 4, at.y - 4, at.x + 4, at.y + 4},
                       solidStroke(m_hsva.value > 0.5f ? palette::kText : palette::kBox), opacity);
}

void ColorPanel::paintStrips(Canvas& canvas, float opacity) const {
    const RectF hue = hueRect();
    std::vector<GradientPoint> hues;
    for (int i = 0; i <= 6; ++i)
        hues.push_back({fromHsva({static_cast<float>(i) * 60, 1, 1, 1}), static_cast<float>(i) / 6});
    canvas.fillRect(RoundRect(hue), gradient(std::move(hues), {0, 1}), opacity);
    const float hueY = hue.top + m_hsva.hue / 360 * hue.height();
    canvas.drawRect(RoundRect({hue.left, hueY - 1, hue.right, hueY + 1}), solidStroke(palette::kText),
                    opacity);

    if (!m_useAlpha)
        return;
    const RectF alpha = alphaRect();
    paintCheckerboard(canvas, alpha, opacity);
    const AlphaColor opaque = fromHsva({m_hsva.hue, m_hsva.saturation, m_hsva.value, 1});
    canvas.fillRect(RoundRect(alpha), gradient({{opaque & 0x00FFFFFFu, 0}, {opaque, 1}}, {1, 0}), opacity);
    const float alphaX = alpha.left + m_hsva.alpha * alpha.width();
    canvas.drawRect(RoundRect({alphaX - 1, alpha.top, alphaX + 1, alpha.bottom}), solidStroke(palette::kText),
                    opacity);
}

} // namespace kit
