// The ellipse shape, filled and/or outlined, and the circle: the round ellipse centred in its box.
#pragma once

#include "kit/widgets/Shape.h"

namespace kit {

// Only points inside the ellipse hit it.
class Ellipse : public Shape {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool pointInObject(PointF p) const override;

protected:
    void paint(Canvas& canvas) override;
    // The ellipse's bounds with the stroke inside them.
    virtual RectF ellipseRect() const { return shapeRect(); }
};

class Circle : public Ellipse {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

protected:
    RectF ellipseRect() const override;
};

} // namespace kit
