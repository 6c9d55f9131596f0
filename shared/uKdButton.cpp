#include "shared/uKdButton.h"

#include "kit/gfx/Canvas.h"

namespace uKdButton {

TKdButton::TKdButton(uKdSimpleImage::IWidgetIntf* owner) : TKdSimpleImage(owner) {
    setWrapMode(uKdSimpleImage::TkdImageWrapMode::Fit);
}

const kit::meta::ClassInfo& TKdButton::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdButton;
    static constexpr PropInfo props[] = {
        colorProp<&C::hoverBgColor, &C::setHoverBgColor>("HoverBgColor"),
        colorProp<&C::pressBgColor, &C::setPressBgColor>("PressBgColor"),
        prop<&C::normalBitmapOpacity, &C::setNormalBitmapOpacity>("NormalBitmapOpacity"),
        prop<&C::hoverBitmapOpacity, &C::setHoverBitmapOpacity>("HoverBitmapOpacity"),
        prop<&C::pressBitmapOpacity, &C::setPressBitmapOpacity>("PressBitmapOpacity"),
        prop<&C::isDown, &C::setDown>("IsDown"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdButton", &TKdSimpleImage::staticClass, props};
    return info;
}

void TKdButton::setDown(bool down) {
    if (down == m_isDown)
        return;
    m_isDown = down;
    repaint();
}

float TKdButton::GetBmpOpacity() const {
    if (isPressed())
        return m_pressOpacity;
    return isMouseOver() ? m_hoverOpacity : m_normalOpacity;
}

// Pressing wins over the selected look, which shows like hovering.
kit::AlphaColor TKdButton::backgroundColor() const {
    if (isPressed())
        return m_pressBgColor;
    if ((m_hoverBgColor != 0 && isMouseOver()) || m_isDown)
        return m_hoverBgColor;
    return 0;
}

void TKdButton::paint(kit::Canvas& canvas) {
    if (const kit::AlphaColor color = backgroundColor(); color != 0) {
        kit::Brush brush;
        brush.color = color;
        canvas.fillRect(kit::RoundRect(localRect()), brush, 1);
    }
    TKdSimpleImage::paint(canvas);
}

} // namespace uKdButton
