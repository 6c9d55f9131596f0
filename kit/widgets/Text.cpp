#include "kit/widgets/Text.h"

#include "kit/gfx/Canvas.h"

#include <limits>

namespace kit {

namespace {

TextSettings defaultSettings() {
    TextSettings s;
    s.horzAlign = TextAlign::Center;
    s.vertAlign = TextAlign::Center;
    s.wordWrap = true;
    s.trimming = TextTrimming::None;
    s.prefix = TextPrefix::Hide;
    return s;
}

} // namespace

const meta::ClassInfo& Text::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Text::text, &Text::setText>("Text"),
        object<&Text::textSettings>("TextSettings"),
        colorProp<&Text::color, &Text::setColor>("Color"),
        prop<&Text::isWordWrap, &Text::setWordWrap>("WordWrap"),
        prop<&Text::trimmingOrdinal, &Text::setTrimmingOrdinal>("Trimming"),
        prop<&Text::isStretch, &Text::setStretch>("Stretch"),
        prop<&Text::prefixOrdinal, &Text::setPrefixOrdinal>("PrefixStyle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Text", &Control::staticClass, props};
    return info;
}

Text::Text() : m_settings(defaultSettings(), [this] { textChanged(); }) {}

void Text::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    textChanged();
}

void Text::setStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    repaint();
}

void Text::setPrefixStyle(TextPrefix prefix) {
    TextSettings s = settings();
    s.prefix = prefix;
    m_settings.setSettings(s);
}

void Text::setPrefixOrdinal(int ordinal) {
    if (ordinal >= 0 && ordinal <= static_cast<int>(TextPrefix::None))
        setPrefixStyle(static_cast<TextPrefix>(ordinal));
}

void Text::setTextMetrics(const TextMetrics* metrics) {
    m_metrics = metrics;
    adjustSize();
}

void Text::textChanged() {
    adjustSize();
    repaint();
}

SizeF Text::preferredSize() const {
    if (!m_metrics)
        return size();
    if (!isWordWrap())
        return MeasureText(*m_metrics, m_text, settings(), std::numeric_limits<float>::max());
    return {width(), MeasureText(*m_metrics, m_text, settings(), width()).height};
}

void Text::paint(Canvas& canvas) {
    const std::string shown = formatText(m_text);
    if (m_stretch)
        paintStretched(canvas, shown);
    else
        canvas.fillText(localRect(), shown, settings(), paintOpacity());
}

void Text::paintStretched(Canvas& canvas, const std::string& shown) {
    const SizeF measured = canvas.measureText(shown, settings(), kStretchBox);
    const float w = std::min(measured.width, kStretchBox);
    const float h = std::min(measured.height, kStretchBox);
    if (w <= kStretchMinimum || h <= kStretchMinimum || width() <= kStretchMinimum || height() <= kStretchMinimum)
        return;
    CanvasStateSaver saver(canvas);
    canvas.setMatrix(Matrix::scaling(width() / w, height() / h) * canvas.matrix());
    canvas.fillText({0, 0, w, h}, shown, settings(), paintOpacity());
}

} // namespace kit
