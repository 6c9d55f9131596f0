// The base of the drawn shapes: a fill and a stroke, and the rectangle they are drawn in.
#pragma once

#include "kit/ui/Control.h"
#include "kit/widgets/ShapeValues.h"

#include <optional>

namespace kit {

// A new shape is filled light grey and outlined in black, 1 dip thick.
class Shape : public Control {
public:
    Shape();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    BrushValue& fill() { return m_fill; }
    const BrushValue& fill() const { return m_fill; }
    StrokeValue& stroke() { return m_stroke; }
    const StrokeValue& stroke() const { return m_stroke; }

protected:
    // The local rectangle less half the stroke on each side, so the whole stroke stays inside.
    RectF shapeRect() const;
    bool hasFill() const { return m_fill.brush().kind != BrushKind::None; }

private:
    BrushValue m_fill;
    StrokeValue m_stroke;
};

// p measured from the centre of the ellipse inscribed in r, in units of its radii, so that the
// ellipse is the unit circle; nothing when the ellipse has no area.
std::optional<PointF> inEllipseUnits(const RectF& r, PointF p);

} // namespace kit
