// The line shape: a diagonal of its box, or a line along its top or left edge, in the stroke.
#pragma once

#include "kit/widgets/Shape.h"

namespace kit {

// Stored ordinals: Diagonal 0, Top 1, Left 2.
enum class LineType { Diagonal, Top, Left };

class Line : public Shape {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    LineType lineType() const { return m_lineType; }
    void setLineType(LineType type);

protected:
    void paint(Canvas& canvas) override;

private:
    int lineTypeOrdinal() const { return static_cast<int>(m_lineType); }
    void setLineTypeOrdinal(int ordinal);

    LineType m_lineType = LineType::Diagonal;
};

} // namespace kit
