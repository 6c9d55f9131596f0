#include "kit/widgets/ScrollBox.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Palette.h"

#include <algorithm>
#include <memory>

namespace kit {

namespace {

enum class Orientation { Vertical, Horizontal };

// A scroll bar of the box: a track with a thumb sized to the visible part. Dragging the thumb
// (or pressing the track, which brings the thumb under the mouse first) scrolls. It shows and
// takes the mouse only while the box scrolls its way.
class ScrollBar final : public Control {
public:
    ScrollBar(ScrollBox& box, Orientation orientation) : m_box(box), m_orientation(orientation) {}

    bool pointInObject(PointF p) const override { return range() > 0 && Control::pointInObject(p); }

protected:
    void paint(Canvas& canvas) override;
    void mouseDown(MouseEvent& e) override;
    void mouseMove(MouseEvent& e) override;

private:
    float along(PointF p) const { return m_orientation == Orientation::Vertical ? p.y : p.x; }
    float length() const { return m_orientation == Orientation::Vertical ? height() : width(); }
    float range() const {
        const PointF max = m_box.maxViewport();
        return m_orientation == Orientation::Vertical ? max.y : max.x;
    }
    float position() const {
        const PointF p = m_box.viewport();
        return m_orientation == Orientation::Vertical ? p.y : p.x;
    }
    float thumbLength() const {
        // The thumb is to the track as the viewport is to the content.
        const SizeF content = m_box.contentSize();
        const bool vertical = m_orientation == Orientation::Vertical;
        const float total = vertical ? content.height : content.width;
        const float shown = vertical ? m_box.height() : m_box.width();
        return total > 0 ? std::clamp(length() * shown / total, ScrollBox::kMinThumb, length()) : length();
    }
    float thumbStart() const {
        const float r = range();
        return r > 0 ? (length() - thumbLength()) * position() / r : 0;
    }
    void scrollTo(float thumbStartAt);

    ScrollBox& m_box;
    Orientation m_orientation;
    float m_grab = 0; // where on the thumb the press took hold
};

void ScrollBar::paint(Canvas& canvas) {
    if (range() <= 0)
        return;
    Brush track;
    track.color = palette::kScrollTrack;
    canvas.fillRect(RoundRect(localRect()), track, paintOpacity());
    const float start = thumbStart();
    const float end = start + thumbLength();
    const RectF thumb = m_orientation == Orientation::Vertical ? RectF{1, start, width() - 1, end}
                                                               : RectF{start, 1, end, height() - 1};
    const float radius = (m_orientation == Orientation::Vertical ? thumb.width() : thumb.height()) / 2;
    Brush thumbBrush;
    thumbBrush.color = palette::kScrollThumb;
    canvas.fillRect(RoundRect(thumb, radius, radius), thumbBrush, paintOpacity());
}

void ScrollBar::mouseDown(MouseEvent& e) {
    Control::mouseDown(e);
    if (e.button != MouseButton::Left)
        return;
    const float at = along(e.point);
    const float start = thumbStart();
    if (at < start || at > start + thumbLength())
        scrollTo(at - thumbLength() / 2);
    m_grab = at - thumbStart();
}

void ScrollBar::mouseMove(MouseEvent& e) {
    Control::mouseMove(e);
    if (isPressed())
        scrollTo(along(e.point) - m_grab);
}

void ScrollBar::scrollTo(float thumbStartAt) {
    const float travel = length() - thumbLength();
    if (travel <= 0)
        return;
    const float to = std::clamp(thumbStartAt / travel, 0.0f, 1.0f) * range();
    const PointF p = m_box.viewport();
    m_box.setViewport(m_orientation == Orientation::Vertical ? PointF{p.x, to} : PointF{to, p.y});
}

// The rectangle of control in the coordinates of ancestor.
RectF rectIn(const Control& control, const Control& ancestor) {
    const PointF corners[] = {
        ancestor.absoluteToLocal(control.localToAbsolute({0, 0})),
        ancestor.absoluteToLocal(control.localToAbsolute({control.width(), 0})),
        ancestor.absoluteToLocal(control.localToAbsolute({0, control.height()})),
        ancestor.absoluteToLocal(control.localToAbsolute({control.width(), control.height()})),
    };
    return boundsOf(corners);
}

// The viewport start on one axis that shows [low, high] with the least movement.
float revealed(float current, float viewportLength, float low, float high) {
    if (low < current)
        return low;
    if (high > current + viewportLength)
        return std::min(low, high - viewportLength);
    return current;
}

} // namespace

const meta::ClassInfo& ScrollBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<&ScrollBox::viewportPosition>("ViewportPosition"),
        prop<&ScrollBox::isShowScrollBars, &ScrollBox::setShowScrollBars>("ShowScrollBars"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ScrollBox", &Control::staticClass, props};
    return info;
}

ScrollBox::ScrollBox() : m_viewport({0, 0}, [this] { viewportMoved(); }) {
    setClipChildren(true);
    m_content = &add(std::make_unique<Layout>());
    m_content->setName("content");
    m_vertical = &add(std::make_unique<ScrollBar>(*this, Orientation::Vertical));
    m_horizontal = &add(std::make_unique<ScrollBar>(*this, Orientation::Horizontal));
}

SizeF ScrollBox::contentSize() const {
    const Insets& pad = m_content->padding().insets();
    SizeF extent;
    for (Control* child : m_content->children()) {
        if (!child->isVisible())
            continue;
        const Insets& m = child->margins().insets();
        extent.width = std::max(extent.width, child->x() + child->width() + m.right + pad.right);
        extent.height = std::max(extent.height, child->y() + child->height() + m.bottom + pad.bottom);
    }
    return extent;
}

PointF ScrollBox::maxViewport() const {
    const SizeF extent = contentSize();
    return {std::max(0.0f, extent.width - width()), std::max(0.0f, extent.height - height())};
}

void ScrollBox::scrollBy(float dx, float dy) {
    const PointF p = viewport();
    setViewport({p.x + dx, p.y + dy});
}

void ScrollBox::scrollToControl(const Control& control) {
    if (!m_content->isAncestorOf(control))
        return;
    const RectF r = rectIn(control, *m_content);
    const PointF p = viewport();
    setViewport({revealed(p.x, width(), r.left, r.right), revealed(p.y, height(), r.top, r.bottom)});
}

void ScrollBox::clampViewport() {
    viewportMoved();
}

void ScrollBox::viewportMoved() {
    const PointF max = maxViewport();
    const PointF p = viewport();
    const PointF clamped{std::clamp(p.x, 0.0f, max.x), std::clamp(p.y, 0.0f, max.y)};
    if (clamped != p)
        m_viewport.setSilently(clamped);
    m_content->setBounds({-clamped.x, -clamped.y, width() - clamped.x, height() - clamped.y});
    m_vertical->repaint();
    m_horizontal->repaint();
}

void ScrollBox::setShowScrollBars(bool show) {
    if (show == m_showScrollBars)
        return;
    m_showScrollBars = show;
    m_vertical->setVisible(show);
    m_horizontal->setVisible(show);
}

void ScrollBox::resized() {
    placeBars();
    viewportMoved();
    Control::resized();
}

void ScrollBox::placeBars() {
    const float t = kBarThickness;
    m_vertical->setBounds({width() - t, 0, width(), height() - t});
    m_horizontal->setBounds({0, height() - t, width() - t, height()});
}

void ScrollBox::mouseWheel(MouseWheelEvent& e) {
    Control::mouseWheel(e);
    if (e.handled || e.delta == 0)
        return;
    const float step = -static_cast<float>(e.delta) / 120 * kWheelStep;
    const bool sideways = e.shift.contains(ShiftKey::Shift) || maxViewport().y <= 0;
    const PointF before = viewport();
    scrollBy(sideways ? step : 0, sideways ? 0 : step);
    e.handled = viewport() != before;
}

} // namespace kit
