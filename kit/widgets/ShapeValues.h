// The fill and stroke of a shape as reflectable values, so paths such as "Fill.Color" and
// "Stroke.Thickness" reach them; each tells its owner of a change.
#pragma once

#include "kit/gfx/Brush.h"
#include "kit/meta/Reflection.h"

#include <functional>

namespace kit {

// Kind is the stored BrushKind ordinal (None 0, Solid 1, Gradient 2, Bitmap 3, Resource 4); code
// sets it by enum.
class BrushValue : public meta::Object {
public:
    BrushValue(const Brush& initial, std::function<void()> changed)
        : m_brush(initial), m_changed(std::move(changed)) {}
    BrushValue(const BrushValue&) = delete;
    BrushValue& operator=(const BrushValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const Brush& brush() const { return m_brush; }
    void setBrush(const Brush& brush);
    int kind() const { return static_cast<int>(m_brush.kind); }
    void setKind(int kind);
    void setKind(BrushKind kind) { setKind(static_cast<int>(kind)); }
    AlphaColor color() const { return m_brush.color; }
    void setColor(AlphaColor color);

private:
    Brush m_brush;
    std::function<void()> m_changed;
};

// Kind is the brush's; Cap, Join and Dash are the stored StrokeCap, StrokeJoin and StrokeDash
// ordinals. Code sets each by enum.
class StrokeValue : public meta::Object {
public:
    StrokeValue(const Stroke& initial, std::function<void()> changed)
        : m_stroke(initial), m_changed(std::move(changed)) {}
    StrokeValue(const StrokeValue&) = delete;
    StrokeValue& operator=(const StrokeValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const Stroke& stroke() const { return m_stroke; }
    void setStroke(const Stroke& stroke);
    // False when the stroke draws nothing: no brush or no thickness.
    bool isVisible() const { return m_stroke.brush.kind != BrushKind::None && m_stroke.thickness > 0; }
    int kind() const { return static_cast<int>(m_stroke.brush.kind); }
    void setKind(int kind);
    void setKind(BrushKind kind) { setKind(static_cast<int>(kind)); }
    AlphaColor color() const { return m_stroke.brush.color; }
    void setColor(AlphaColor color);
    float thickness() const { return m_stroke.thickness; }
    void setThickness(float thickness); // negative becomes 0
    int cap() const { return static_cast<int>(m_stroke.cap); }
    void setCap(int cap);
    void setCap(StrokeCap cap) { setCap(static_cast<int>(cap)); }
    int join() const { return static_cast<int>(m_stroke.join); }
    void setJoin(int join);
    void setJoin(StrokeJoin join) { setJoin(static_cast<int>(join)); }
    int dash() const { return static_cast<int>(m_stroke.dash); }
    void setDash(int dash);
    void setDash(StrokeDash dash) { setDash(static_cast<int>(dash)); }

private:
    Stroke m_stroke;
    std::function<void()> m_changed;
};

} // namespace kit
