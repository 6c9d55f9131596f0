#include "kit/widgets/TrackBar.h"

#include "kit/base/Rounding.h"
#include "kit/gfx/Canvas.h"
#include "kit/widgets/Palette.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kTrackThickness = 4;
constexpr int kPagesInRange = 10;

} // namespace

const meta::ClassInfo& TrackBar::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TrackBar::min, &TrackBar::setMin>("Min"),
        prop<&TrackBar::max, &TrackBar::setMax>("Max"),
        prop<&TrackBar::value, &TrackBar::setValueNotifying>("Value"),
        prop<&TrackBar::frequency, &TrackBar::setFrequency>("Frequency"),
        prop<&TrackBar::orientation, &TrackBar::setOrientation>("Orientation"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TrackBar", &Control::staticClass, props};
    return info;
}

TrackBar::TrackBar() {
    setSize({100, 20});
    setCanFocus(true);
}

void TrackBar::setMin(float min) {
    m_min = min;
    m_max = std::max(m_max, min);
    setValue(m_value, Notify::No);
    repaint();
}

void TrackBar::setMax(float max) {
    m_max = max;
    m_min = std::min(m_min, max);
    setValue(m_value, Notify::No);
    repaint();
}

void TrackBar::setFrequency(float frequency) {
    m_frequency = std::max(0.0f, frequency);
    setValue(m_value, Notify::No);
}

void TrackBar::setOrientation(Orientation orientation) {
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    repaint();
}

void TrackBar::setValue(float value, Notify notify) {
    value = snapped(value);
    if (value == m_value)
        return;
    m_value = value;
    repaint();
    if (notify == Notify::Yes && onChange)
        onChange(*this);
}

float TrackBar::snapped(float value) const {
    value = std::clamp(value, m_min, m_max);
    if (m_frequency <= 0)
        return value;
    const auto steps = static_cast<float>(roundHalfEven((value - m_min) / m_frequency));
    return std::min(m_max, m_min + steps * m_frequency);
}

float TrackBar::step() const {
    return m_frequency > 0 ? m_frequency : 1;
}

float TrackBar::length() const {
    return m_orientation == Orientation::Horizontal ? width() : height();
}

float TrackBar::positionOf(float value) const {
    const float travel = std::max(0.0f, length() - kThumbLength);
    const float range = m_max - m_min;
    const float fraction = range > 0 ? (value - m_min) / range : 0;
    return kThumbLength / 2 + fraction * travel;
}

float TrackBar::valueAt(PointF p) const {
    const float travel = length() - kThumbLength;
    if (travel <= 0)
        return m_min;
    const float along = m_orientation == Orientation::Horizontal ? p.x : p.y;
    const float fraction = std::clamp((along - kThumbLength / 2) / travel, 0.0f, 1.0f);
    return snapped(m_min + fraction * (m_max - m_min));
}

void TrackBar::mouseDown(MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        m_dragging = true;
        m_valueAtPress = m_value;
        track(valueAt(e.point));
    }
    Control::mouseDown(e);
}

void TrackBar::mouseMove(MouseEvent& e) {
    if (m_dragging)
        track(valueAt(e.point));
    Control::mouseMove(e);
}

void TrackBar::mouseUp(MouseEvent& e) {
    if (m_dragging && e.button == MouseButton::Left) {
        const AliveToken alive = token();
        track(valueAt(e.point));
        if (!alive.isAlive())
            return;
        endDrag();
        if (!alive.isAlive())
            return;
    }
    Control::mouseUp(e);
}

void TrackBar::captureLost() {
    if (m_dragging)
        endDrag();
    Control::captureLost();
}

// A drag's values: tracked at once, committed at the end.
void TrackBar::track(float value) {
    value = snapped(value);
    if (value == m_value)
        return;
    m_value = value;
    repaint();
    if (onTracking)
        onTracking(*this);
}

void TrackBar::endDrag() {
    m_dragging = false;
    if (m_value != m_valueAtPress && onChange)
        onChange(*this);
}

void TrackBar::keyDown(KeyEvent& e) {
    const float page = std::max(step(), (m_max - m_min) / kPagesInRange);
    float target = m_value;
    switch (e.key) {
    case keys::kLeft:
    case keys::kUp:
        target = m_value - step();
        break;
    case keys::kRight:
    case keys::kDown:
        target = m_value + step();
        break;
    case keys::kPageUp:
        target = m_value - page;
        break;
    case keys::kPageDown:
        target = m_value + page;
        break;
    case keys::kHome:
        target = m_min;
        break;
    case keys::kEnd:
        target = m_max;
        break;
    default:
        Control::keyDown(e);
        return;
    }
    e.handled = true;
    setValue(target);
}

void TrackBar::mouseWheel(MouseWheelEvent& e) {
    const AliveToken alive = token();
    Control::mouseWheel(e);
    if (!alive.isAlive() || e.handled || e.delta == 0)
        return;
    e.handled = true;
    setValue(m_value + (e.delta > 0 ? step() : -step()));
}

void TrackBar::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const bool horizontal = m_orientation == Orientation::Horizontal;
    const float across = (horizontal ? height() : width()) / 2;
    const float at = positionOf(m_value);
    const auto rect = [horizontal](float from, float to, float a0, float a1) {
        return horizontal ? RectF{from, a0, to, a1} : RectF{a0, from, a1, to};
    };
    const float t0 = across - kTrackThickness / 2;
    const float t1 = across + kTrackThickness / 2;
    canvas.fillRect(RoundRect(rect(kThumbLength / 2, length() - kThumbLength / 2, t0, t1)),
                    solidBrush(palette::kTrack), opacity);
    canvas.fillRect(RoundRect(rect(kThumbLength / 2, at, t0, t1)), solidBrush(palette::kAccent), opacity);
    const RoundRect thumb(rect(at - kThumbLength / 2, at + kThumbLength / 2, 0, 2 * across), 2, 2);
    canvas.fillRect(thumb, solidBrush(isPressed() ? palette::kButtonPressed : palette::kButtonFace), opacity);
    canvas.drawRect(thumb, solidStroke(isFocused() ? palette::kDefaultFrame : palette::kButtonFrame),
                    opacity);
}

} // namespace kit
