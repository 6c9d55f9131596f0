// The tool bar: a panel along the top of its parent, 40 high, holding buttons and boxes.
#pragma once

#include "kit/widgets/Panel.h"

namespace kit {

class ToolBar : public Panel {
public:
    static constexpr float kDefaultHeight = 40;

    ToolBar() : Panel(palette::kFaceDark, Sides{Side::Bottom}) {
        setAlign(Align::Top);
        setHeight(kDefaultHeight);
    }

    static const meta::ClassInfo& staticClass() noexcept {
        static constexpr meta::ClassInfo info{"ToolBar", &Panel::staticClass, {}};
        return info;
    }
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

} // namespace kit
