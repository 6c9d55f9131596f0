// The status bar: a panel along the bottom of its parent, 22 high.
#pragma once

#include "kit/widgets/Panel.h"

namespace kit {

class StatusBar : public Panel {
public:
    static constexpr float kDefaultHeight = 22;

    StatusBar() : Panel(palette::kFaceDark, Sides{Side::Top}) {
        setAlign(Align::Bottom);
        setHeight(kDefaultHeight);
    }

    static const meta::ClassInfo& staticClass() noexcept {
        static constexpr meta::ClassInfo info{"StatusBar", &Panel::staticClass, {}};
        return info;
    }
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

} // namespace kit
