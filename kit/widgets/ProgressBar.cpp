#include "kit/widgets/ProgressBar.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& ProgressBar::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&ProgressBar::min, &ProgressBar::setMin>("Min"),
        prop<&ProgressBar::max, &ProgressBar::setMax>("Max"),
        prop<&ProgressBar::value, &ProgressBar::setValue>("Value"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ProgressBar", &Control::staticClass, props};
    return info;
}

ProgressBar::ProgressBar() {
    setSize({100, 12});
}

void ProgressBar::setMin(float min) {
    m_min = min;
    m_max = std::max(m_max, min);
    m_value = std::clamp(m_value, m_min, m_max);
    repaint();
}

void ProgressBar::setMax(float max) {
    m_max = max;
    m_min = std::min(m_min, max);
    m_value = std::clamp(m_value, m_min, m_max);
    repaint();
}

void ProgressBar::setValue(float value) {
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    repaint();
}

float ProgressBar::fraction() const {
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0;
}

void ProgressBar::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    canvas.fillRect(RoundRect(localRect()), solidBrush(palette::kTrack), opacity);
    if (const float filled = fraction() * width(); filled > 0)
        canvas.fillRect(RoundRect({0, 0, filled, height()}), solidBrush(palette::kAccent), opacity);
}

} // namespace kit
