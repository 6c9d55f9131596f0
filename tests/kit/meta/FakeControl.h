// A small control tree declared with kit/meta: a component base (Name, Tag), and a control with
// flags, floats, text, a nested position and fill, a parent and named children.
#pragma once

#include "kit/meta/Reflection.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fake {

using kit::meta::ClassInfo;

enum class BrushKind { None, Solid, Gradient, Bitmap, Resource };
inline constexpr std::string_view kBrushKindNames[] = {"None", "Solid", "Gradient", "Bitmap", "Resource"};
constexpr std::span<const std::string_view> enumNames(BrushKind) {
    return kBrushKindNames;
}

class Brush : public kit::meta::Object {
public:
    static const ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {
            prop<&Brush::kind, &Brush::setKind>("Kind"),
            colorProp<&Brush::color, &Brush::setColor>("Color"),
        };
        static_assert(validTable(props));
        static constexpr ClassInfo info{"Brush", nullptr, props};
        return info;
    }
    const ClassInfo& classInfo() const noexcept override { return staticClass(); }

    BrushKind kind() const { return m_kind; }
    void setKind(BrushKind kind) { m_kind = kind; }
    kit::AlphaColor color() const { return m_color; }
    void setColor(kit::AlphaColor color) { m_color = color; }

private:
    BrushKind m_kind = BrushKind::Solid;
    kit::AlphaColor m_color = 0xFFFFFFFF;
};

class Position : public kit::meta::Object {
public:
    static const ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {
            prop<&Position::x, &Position::setX>("X"),
            prop<&Position::y, &Position::setY>("Y"),
        };
        static_assert(validTable(props));
        static constexpr ClassInfo info{"Position", nullptr, props};
        return info;
    }
    const ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float x() const { return m_x; }
    void setX(float x) { m_x = x; }
    float y() const { return m_y; }
    void setY(float y) { m_y = y; }

private:
    float m_x = 0;
    float m_y = 0;
};

class Component : public kit::meta::Object {
public:
    explicit Component(std::string name) : m_name(std::move(name)) {}

    static const ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {
            prop<&Component::name>("Name"),
            prop<&Component::tag, &Component::setTag>("Tag"),
        };
        static_assert(validTable(props));
        static constexpr ClassInfo info{"Component", nullptr, props};
        return info;
    }
    const ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::string_view objectName() const noexcept override { return m_name; }

    const std::string& name() const { return m_name; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    std::string m_name;
    int m_tag = 0;
};

class Control : public Component {
public:
    using Component::Component;

    static const ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {
            prop<&Control::isVisible, &Control::setVisible>("Visible"),
            prop<&Control::opacity, &Control::setOpacity>("Opacity"),
            prop<&Control::width, &Control::setWidth>("Width"),
            prop<&Control::text, &Control::setText>("Text"),
            prop<&Control::src, &Control::setSrc>("Src"),
            object<&Control::position>("Position"),
            object<&Control::fill>("Fill"),
            object<&Control::parent>("Parent"),
        };
        static_assert(validTable(props));
        static constexpr ClassInfo info{"Control", &Component::staticClass, props};
        return info;
    }
    const ClassInfo& classInfo() const noexcept override { return staticClass(); }

    std::size_t childCount() const noexcept override { return m_children.size(); }
    Object* child(std::size_t i) const noexcept override { return m_children[i].get(); }
    bool setWholePosition(Axis axis, int value) override {
        (axis == Axis::X ? m_position.setX(static_cast<float>(value))
                         : m_position.setY(static_cast<float>(value)));
        return true;
    }

    Control& add(std::string name) {
        m_children.push_back(std::make_unique<Control>(std::move(name)));
        m_children.back()->m_parent = this;
        return *m_children.back();
    }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }
    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    const std::string& text() const { return m_text; }
    void setText(std::string_view text) { m_text = text; }
    // Stands for a setter that fails on bad input, as a picture that cannot be decoded.
    const std::string& src() const { return m_src; }
    void setSrc(const std::string& src) {
        if (src == "broken")
            throw std::runtime_error("cannot decode");
        m_src = src;
    }
    Position& position() { return m_position; }
    Brush& fill() { return m_fill; }
    Control* parent() const { return m_parent; }

private:
    bool m_visible = true;
    float m_opacity = 1;
    float m_width = 100;
    std::string m_text;
    std::string m_src;
    Position m_position;
    Brush m_fill;
    Control* m_parent = nullptr; // not owned
    std::vector<std::unique_ptr<Control>> m_children;
};

} // namespace fake
