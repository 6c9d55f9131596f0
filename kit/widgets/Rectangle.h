// The rectangle shape: rounded corners of a chosen type on chosen corners, a stroke on chosen sides.
#pragma once

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Shape.h"

namespace kit {

class Rectangle : public Shape {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float xRadius() const { return m_xRadius; }
    void setXRadius(float radius);
    float yRadius() const { return m_yRadius; }
    void setYRadius(float radius);
    Corners corners() const { return m_corners; }
    void setCorners(Corners corners);
    CornerType cornerType() const { return m_cornerType; }
    void setCornerType(CornerType type);
    // The sides the stroke is drawn on.
    Sides sides() const { return m_sides; }
    void setSides(Sides sides);

protected:
    void paint(Canvas& canvas) override;

private:
    // The stored CornerType ordinal: Round 0, Bevel 1, InnerRound 2, InnerLine 3.
    int cornerTypeOrdinal() const { return static_cast<int>(m_cornerType); }
    void setCornerTypeOrdinal(int ordinal);

    float m_xRadius = 0;
    float m_yRadius = 0;
    Corners m_corners = kAllCorners;
    CornerType m_cornerType = CornerType::Round;
    Sides m_sides = kAllSides;
};

} // namespace kit
