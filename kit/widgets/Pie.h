// The pie shape: the wedge of the ellipse from StartAngle clockwise to EndAngle; only the wedge is hit.
#pragma once

#include "kit/widgets/Shape.h"

namespace kit {

// Angles in degrees, 0 at three o'clock, positive clockwise. Equal angles draw nothing.
class Pie : public Shape {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float startAngle() const { return m_startAngle; }
    void setStartAngle(float degrees);
    float endAngle() const { return m_endAngle; }
    void setEndAngle(float degrees);

    bool pointInObject(PointF p) const override;

protected:
    void paint(Canvas& canvas) override;

private:
    // The clockwise turn from the start to the end angle, in [0, 360); a full turn gives 360.
    float sweep() const;

    float m_startAngle = 0;
    float m_endAngle = -90;
};

} // namespace kit
