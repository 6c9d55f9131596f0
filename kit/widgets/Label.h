// The label: a text for forms, left-aligned and vertically centred; clicks and the cursor are the
// control's own (a link label sets the hand cursor and handles onClick).
#pragma once

#include "kit/widgets/Text.h"

namespace kit {

class Label : public Text {
public:
    Label() { textSettings().setHorzAlign(TextAlign::Leading); }

    static const meta::ClassInfo& staticClass() noexcept {
        static constexpr meta::ClassInfo info{"Label", &Text::staticClass, {}};
        return info;
    }
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

} // namespace kit
