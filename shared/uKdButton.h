// A picture button: the foundation's picture control with hover and press looks (a background
// colour and a picture opacity for each) and a selected look that its form sets. The router
// repaints a control whose hover or press changes, so the looks need no input hooks.
#pragma once

#include "shared/uKdSimpleImage.h"

namespace uKdButton {

class TKdButton : public uKdSimpleImage::TKdSimpleImage {
public:
    explicit TKdButton(uKdSimpleImage::IWidgetIntf* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // Filled behind the picture while hovered / pressed; 0 fills nothing.
    kit::AlphaColor hoverBgColor() const { return m_hoverBgColor; }
    void setHoverBgColor(kit::AlphaColor color) { m_hoverBgColor = color; }
    kit::AlphaColor pressBgColor() const { return m_pressBgColor; }
    void setPressBgColor(kit::AlphaColor color) { m_pressBgColor = color; }
    float normalBitmapOpacity() const { return m_normalOpacity; }
    void setNormalBitmapOpacity(float opacity) { m_normalOpacity = opacity; }
    float hoverBitmapOpacity() const { return m_hoverOpacity; }
    void setHoverBitmapOpacity(float opacity) { m_hoverOpacity = opacity; }
    float pressBitmapOpacity() const { return m_pressOpacity; }
    void setPressBitmapOpacity(float opacity) { m_pressOpacity = opacity; }
    // The selected look, shown with the hover colour; the form sets it, the button never does.
    bool isDown() const { return m_isDown; }
    void setDown(bool down);

protected:
    float GetBmpOpacity() const override;
    void paint(kit::Canvas& canvas) override;

private:
    kit::AlphaColor backgroundColor() const;

    kit::AlphaColor m_hoverBgColor = kit::MakeColor(255, 255, 255, 50);
    kit::AlphaColor m_pressBgColor = kit::MakeColor(255, 255, 255, 100);
    float m_normalOpacity = 0.7f;
    float m_hoverOpacity = 0.8f;
    float m_pressOpacity = 1;
    bool m_isDown = false;
};

} // namespace uKdButton
