#include "kit/widgets/ColorBox.h"

#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/WidgetPaint.h"

namespace kit {

const meta::ClassInfo& ColorBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        colorProp<&ColorBox::color, &ColorBox::setColor>("Color"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ColorBox", &Control::staticClass, props};
    return info;
}

ColorBox::ColorBox() {
    setSize({40, 20});
}

void ColorBox::setColor(AlphaColor color) {
    if (color == m_color)
        return;
    m_color = color;
    repaint();
}

void ColorBox::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    paintCheckerboard(canvas, localRect(), opacity);
    canvas.fillRect(RoundRect(localRect()), solidBrush(m_color), opacity);
    canvas.drawRect(RoundRect(localRect()), solidStroke(palette::kFrame), opacity);
}

} // namespace kit
