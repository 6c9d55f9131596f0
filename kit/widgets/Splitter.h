// The splitter: a bar aligned beside a docked control; dragging it resizes that control.
#pragma once

#include "kit/ui/Control.h"

namespace kit {

// Give it the align of the control it resizes (Left, Right, Top or Bottom) and place it right
// after that control in the child order: it resizes the nearest sibling before it with the same
// align. The neighbour never gets smaller than MinSize, nor so large that the space left for
// the other children falls below MinSize.
class Splitter : public Control {
public:
    static constexpr float kDefaultThickness = 4;

    Splitter();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float minSize() const { return m_minSize; }
    void setMinSize(float size);
    // The control the splitter resizes, or nullptr.
    Control* neighbour() const;

    Handler onMoved; // after a drag step resized the neighbour

protected:
    void paint(Canvas& canvas) override;
    void mouseDown(MouseEvent& e) override;
    void mouseMove(MouseEvent& e) override;

private:
    bool isVertical() const; // a bar between left and right, dragged sideways
    float neighbourSize(const Control& n) const;
    float maxNeighbourSize(const Control& n) const;

    float m_minSize = 20;
    PointF m_pressPoint;
};

} // namespace kit
