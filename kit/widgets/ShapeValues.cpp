#include "kit/widgets/ShapeValues.h"

#include <algorithm>

namespace kit {

namespace {

// The enum for a stored ordinal; nothing for one out of its range (last is the highest member).
template <class E> std::optional<E> ordinal(int value, E last) {
    if (value < 0 || value > static_cast<int>(last))
        return std::nullopt;
    return static_cast<E>(value);
}

// Stores value and tells the owner, unless nothing changed.
template <class T> void assign(T& field, const T& value, const std::function<void()>& changed) {
    if (field == value)
        return;
    field = value;
    if (changed)
        changed();
}

// The ordinal setters, for the tables: the enum overloads beside them are for code.
template <class Owner> using SetOrdinal = void (Owner::*)(int);

} // namespace

const meta::ClassInfo& BrushValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&BrushValue::kind, static_cast<SetOrdinal<BrushValue>>(&BrushValue::setKind)>("Kind"),
        colorProp<&BrushValue::color, &BrushValue::setColor>("Color"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Brush", nullptr, props};
    return info;
}

void BrushValue::setBrush(const Brush& brush) {
    assign(m_brush, brush, m_changed);
}

void BrushValue::setKind(int kind) {
    if (const auto k = ordinal(kind, BrushKind::Resource))
        assign(m_brush.kind, *k, m_changed);
}

void BrushValue::setColor(AlphaColor color) {
    assign(m_brush.color, color, m_changed);
}

const meta::ClassInfo& StrokeValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&StrokeValue::kind, static_cast<SetOrdinal<StrokeValue>>(&StrokeValue::setKind)>("Kind"),
        colorProp<&StrokeValue::color, &StrokeValue::setColor>("Color"),
        prop<&StrokeValue::thickness, &StrokeValue::setThickness>("Thickness"),
        prop<&StrokeValue::cap, static_cast<SetOrdinal<StrokeValue>>(&StrokeValue::setCap)>("Cap"),
        prop<&StrokeValue::join, static_cast<SetOrdinal<StrokeValue>>(&StrokeValue::setJoin)>("Join"),
        prop<&StrokeValue::dash, static_cast<SetOrdinal<StrokeValue>>(&StrokeValue::setDash)>("Dash"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Stroke", nullptr, props};
    return info;
}

void StrokeValue::setStroke(const Stroke& stroke) {
    assign(m_stroke, stroke, m_changed);
}

void StrokeValue::setKind(int kind) {
    if (const auto k = ordinal(kind, BrushKind::Resource))
        assign(m_stroke.brush.kind, *k, m_changed);
}

void StrokeValue::setColor(AlphaColor color) {
    assign(m_stroke.brush.color, color, m_changed);
}

void StrokeValue::setThickness(float thickness) {
    assign(m_stroke.thickness, std::max(0.0f, thickness), m_changed);
}

void StrokeValue::setCap(int cap) {
    if (const auto c = ordinal(cap, StrokeCap::Round))
        assign(m_stroke.cap, *c, m_changed);
}

void StrokeValue::setJoin(int join) {
    if (const auto j = ordinal(join, StrokeJoin::Bevel))
        assign(m_stroke.join, *j, m_changed);
}

void StrokeValue::setDash(int dash) {
    if (const auto d = ordinal(dash, StrokeDash::Custom))
        assign(m_stroke.dash, *d, m_changed);
}

} // namespace kit
