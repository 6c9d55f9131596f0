// The small value objects of a control (Position, Scale, RotationCenter, Margins, Padding):
// reflectable, so paths such as "Margins.Left" reach them, and each tells its owner of a change.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/meta/Reflection.h"

#include <functional>

namespace kit {

// Distances inwards from the four edges of a rectangle.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

inline RectF inset(const RectF& r, const Insets& by) {
    return {r.left + by.left, r.top + by.top, r.right - by.right, r.bottom - by.bottom};
}

// An (X, Y) pair. The owner's callback runs after every change but a silent one.
class PointValue : public meta::Object {
public:
    PointValue(PointF initial, std::function<void()> changed) : m_point(initial), m_changed(std::move(changed)) {}
    PointValue(const PointValue&) = delete;
    PointValue& operator=(const PointValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float x() const { return m_point.x; }
    void setX(float x) { setPoint({x, m_point.y}); }
    float y() const { return m_point.y; }
    void setY(float y) { setPoint({m_point.x, y}); }
    PointF point() const { return m_point; }
    void setPoint(PointF p);
    // Stores without telling the owner: for the owner's own bookkeeping (layout placing a child).
    void setSilently(PointF p) { m_point = p; }

private:
    PointF m_point;
    std::function<void()> m_changed;
};

// Four edge distances (Left, Top, Right, Bottom), as margins outside and padding inside a control.
class BoundsValue : public meta::Object {
public:
    explicit BoundsValue(std::function<void()> changed) : m_changed(std::move(changed)) {}
    BoundsValue(const BoundsValue&) = delete;
    BoundsValue& operator=(const BoundsValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float left() const { return m_insets.left; }
    void setLeft(float v) { setInsets({v, m_insets.top, m_insets.right, m_insets.bottom}); }
    float top() const { return m_insets.top; }
    void setTop(float v) { setInsets({m_insets.left, v, m_insets.right, m_insets.bottom}); }
    float right() const { return m_insets.right; }
    void setRight(float v) { setInsets({m_insets.left, m_insets.top, v, m_insets.bottom}); }
    float bottom() const { return m_insets.bottom; }
    void setBottom(float v) { setInsets({m_insets.left, m_insets.top, m_insets.right, v}); }
    const Insets& insets() const { return m_insets; }
    void setInsets(const Insets& insets);

private:
    Insets m_insets;
    std::function<void()> m_changed;
};

} // namespace kit
