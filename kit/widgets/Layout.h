// The layout: an invisible container that only places its children; clicks pass through it.
#pragma once

#include "kit/ui/Control.h"

namespace kit {

class Layout : public Control {
public:
    Layout() { setHitTestable(false); }

    static const meta::ClassInfo& staticClass() noexcept {
        static constexpr meta::ClassInfo info{"Layout", &Control::staticClass, {}};
        return info;
    }
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

} // namespace kit
