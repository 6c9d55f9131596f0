// A styled control: takes its look from a named style, whose subtree of named parts it holds and
// reaches by findStyleResource and by "part.property" style data.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/meta/Reflection.h"
#include "kit/ui/Control.h"
#include "kit/ui/StyleRegistry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The style is the styleLookup name when registered, else the class's default style. It is built
// when first needed (a part looked up, style data set or read) or by applyStyleLookup(), never
// while painting. Its subtree sits behind the other children, fills the control and is not hit
// itself, so a click lands on a part that is hit-testable or else on the control.
class StyledControl : public Control {
public:
    explicit StyledControl(const StyleRegistry& styles = StyleRegistry::shared()) : m_styles(styles) {}

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& styleLookup() const { return m_styleLookup; }
    // A style already built is built again at once from the new name.
    void setStyleLookup(std::string_view name);
    // The class name in lower case followed by "style": "listboxitemstyle".
    virtual std::string defaultStyleName() const;

    // Builds the style afresh; the old parts go, with whatever was set on them.
    void applyStyleLookup();
    // The root of the built style; nullptr when no style was found.
    Control* styleRoot() const { return m_rootAlive.isAlive() ? m_styleRoot : nullptr; }
    // The part of that name anywhere in the style (ASCII case-insensitively), nullptr for none.
    Control* findStyleResource(std::string_view name);

    // Style data: "part.property", where property is any path on the part ("visible", "text",
    // "opacity", "tag", "tagstring", "hint", "TextSettings.FontColor"), converted as setProp does.
    // False when the part or the property is missing or the value does not fit.
    bool setStyleData(std::string_view path, const meta::Value& value, const meta::TextRules& rules);
    std::optional<meta::Value> styleData(std::string_view path);
    // "part.tagobject": the part's non-owning object tag.
    bool setStyleObject(std::string_view path, meta::Object* object);
    // Event slots, "part.onclick" ("ondblclick", "onmouseenter", "onmouseleave") and
    // "part.onmousedown" ("onmouseup", "onmousemove"): the part's handler, with the part as sender.
    bool setStyleEvent(std::string_view path, Handler handler);
    bool setStyleEvent(std::string_view path, MouseHandler handler);

    // After each style is built.
    std::function<void(StyledControl&)> onApplyStyleLookup;

protected:
    // A new style's parts are there: subclasses look up the parts they drive. Runs before
    // onApplyStyleLookup.
    virtual void styleApplied() {}

private:
    struct PartPath {
        Control* part = nullptr;
        std::string_view property;
    };
    PartPath resolvePart(std::string_view path);
    void freeStyle();

    const StyleRegistry& m_styles;
    std::string m_styleLookup;
    bool m_styleApplied = false;
    Control* m_styleRoot = nullptr; // a child, owned through the tree
    AliveToken m_rootAlive;
};

} // namespace kit
