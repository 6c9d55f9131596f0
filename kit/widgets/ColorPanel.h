// A colour panel: a saturation/value square, a hue strip and an alpha strip, picked by dragging.
#pragma once

#include "kit/base/Color.h"
#include "kit/ui/Control.h"
#include "kit/ui/Notify.h"
#include "kit/widgets/Hsv.h"

#include <functional>

namespace kit {

// The square fills the panel but for the hue strip at the right and, with UseAlpha, the alpha
// strip along the bottom. In the square saturation grows to the right and value to the top; hue
// runs 0..360 down its strip, alpha 0..1 along its strip. A press in an area picks there and
// drags in that area until release (points outside it are held to its edges); onChange follows
// each change. The panel keeps hue and saturation where the colour has none (greys, black), so a
// drag through them does not lose them. Without UseAlpha the colour is always opaque.
class ColorPanel : public Control {
public:
    static constexpr float kStrip = 16;
    static constexpr float kGap = 4;

    ColorPanel();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    AlphaColor color() const { return fromHsva(m_hsva); }
    void setColor(AlphaColor color, Notify notify = Notify::Yes);
    const Hsva& hsva() const { return m_hsva; }
    bool isUseAlpha() const { return m_useAlpha; }
    void setUseAlpha(bool useAlpha);

    // The areas, in local coordinates (the alpha strip is empty without UseAlpha).
    RectF quadRect() const;
    RectF hueRect() const;
    RectF alphaRect() const;

    std::function<void(ColorPanel&)> onChange;

protected:
    void paint(Canvas& canvas) override;
    void mouseDown(MouseEvent& e) override;
    void mouseMove(MouseEvent& e) override;
    void mouseUp(MouseEvent& e) override;
    void captureLost() override;

private:
    enum class Area { None, Quad, Hue, Alpha };
    Area areaAt(PointF p) const;
    void pick(Area area, PointF p);
    void setHsva(const Hsva& hsva, Notify notify);
    void setColorNotifying(AlphaColor color) { setColor(color); }
    void paintQuad(Canvas& canvas, float opacity) const;
    void paintStrips(Canvas& canvas, float opacity) const;

    Hsva m_hsva{0, 0, 1, 1}; // white
    bool m_useAlpha = true;
    Area m_dragging = Area::None;
};

} // namespace kit
