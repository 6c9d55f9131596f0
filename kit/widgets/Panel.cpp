#include "kit/widgets/Panel.h"

#include "kit/gfx/Canvas.h"

namespace kit {

const meta::ClassInfo& Panel::staticClass() noexcept {
    static constexpr meta::ClassInfo info{"Panel", &Control::staticClass, {}};
    return info;
}

void Panel::paint(Canvas& canvas) {
    Brush face;
    face.color = m_face;
    canvas.fillRect(RoundRect(localRect()), face, paintOpacity());
    Stroke frame;
    frame.brush.color = palette::kFrame;
    const RectF edge = inset(localRect(), {0.5f, 0.5f, 0.5f, 0.5f});
    canvas.drawRect(RoundRect(edge), frame, paintOpacity(), m_frameSides);
}

} // namespace kit
