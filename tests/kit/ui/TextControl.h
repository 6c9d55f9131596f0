// A control with a published Text property of its own, as a label or a style's caption part has.
#pragma once

#include "kit/meta/Reflection.h"
#include "kit/ui/Control.h"

#include <string>
#include <string_view>

namespace uitest {

class TextControl : public kit::Control {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {prop<&TextControl::text, &TextControl::setText>("Text")};
        static_assert(validTable(props));
        static constexpr ClassInfo info{"TextControl", &Control::staticClass, props};
        return info;
    }
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text) { m_text = text; }

private:
    std::string m_text;
};

} // namespace uitest
